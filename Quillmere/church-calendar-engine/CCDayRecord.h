#pragma once
// The calendar's record of one day: its place in the church year, its colour, its
// commemorations and its readings.
#include "CCLiturgicalColor.h"
#include "CCLocalDate.h"
#include "CCObservance.h"
#include "CCReadingBundle.h"
#include "CCSource.h"

struct CCDayRecord {
    CCLocalDate date;
    QString baseSeason;                       // for a Sunday, the season label of the snapshot
    std::optional<QString> baseObservanceID;  // the observance the day itself is, if any
    QList<CCObservance> commemorations;
    CCLiturgicalColor color = CCLiturgicalColor::notProvided;
    QList<CCReadingBundle> bundles;
    CCSource source;

    bool operator==(const CCDayRecord& o) const;

    static CCDayRecord fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
