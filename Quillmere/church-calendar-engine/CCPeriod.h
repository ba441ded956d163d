#pragma once
// An observance that runs over a span of days (a season, a week); identified by its id.
#include "CCLocalDate.h"
#include "CCObservance.h"
#include "CCSource.h"

struct CCPeriod {
    QString id;
    CCObservance observance;
    CCLocalDate start;
    CCLocalDate end;  // last day, inclusive
    CCSource source;

    bool operator==(const CCPeriod& o) const;

    static CCPeriod fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
