#pragma once
// One alternative of a reading slot: its part of the notation, the ranges it names and the
// reference parser's remarks. A stored alternative is exactly what the parser makes of its part.
#include "CCReadingRange.h"
#include <QList>
#include <QStringList>

struct CCReadingAlternative {
    QString originalNotation;
    QList<CCReadingRange> ranges;
    QStringList notices;

    bool operator==(const CCReadingAlternative& o) const;

    static CCReadingAlternative fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
