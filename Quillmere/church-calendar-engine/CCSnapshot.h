#pragma once
// What the calendar says about one instant: today, the coming Sunday with its season,
// colour, commemorations and reading, and the dated notices around it.
#include "CCAuxiliaryNotice.h"
#include "CCDataStatus.h"
#include "CCLiturgicalColor.h"
#include "CCSelectedReading.h"
#include "CCSource.h"

struct CCSnapshot {
    CCLocalDate today;
    CCLocalDate sunday;  // today on a Sunday, else the first Sunday after it
    bool isTodaySunday = false;
    bool isEnabled = false;
    CCDataStatus dataStatus = CCDataStatus::yearPreparing;
    QString baseSeason;
    QList<CCObservance> commemorations;
    CCLiturgicalColor color = CCLiturgicalColor::notProvided;
    QList<CCAuxiliaryNotice> auxiliaryNotices;
    CCSelectedReading reading;
    std::optional<CCSource> source;

    // "오늘 주일" on a Sunday, else "다가오는 주일".
    QString sundayLabel() const;
    // "해당 연도 교회력 준비 중" while the year is not covered, else empty.
    QString dataStatusLabel() const;
};
