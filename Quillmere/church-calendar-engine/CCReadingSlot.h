#pragma once
// One reading of a bundle: its kind, the notation as printed, and one alternative per part
// of that notation split at " 혹은 ".
#include "CCReadingAlternative.h"
#include "CCReadingKind.h"

struct CCReadingSlot {
    CCReadingKind kind = CCReadingKind::first;
    QString originalNotation;
    QList<CCReadingAlternative> alternatives;

    bool operator==(const CCReadingSlot& o) const;

    static CCReadingSlot fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
