#pragma once
// A dated notice around the coming Sunday: a period under way or starting, or a one-day
// observance this week. Identified by its id, unique within one snapshot.
#include "CCAuxiliaryTiming.h"
#include "CCLocalDate.h"
#include "CCObservance.h"

struct CCAuxiliaryNotice {
    QString id;  // a period's id, or the observance id, "-" and the day ("easter-2026-04-05")
    CCObservance observance;
    CCLocalDate start;
    CCLocalDate end;  // equals start for a one-day notice
    CCAuxiliaryTiming timing = CCAuxiliaryTiming::today;

    bool operator==(const CCAuxiliaryNotice& o) const;
};
