#pragma once
// One set of readings of a day; identified by its id. The lectionary selector looks at the
// dedicated bundles of a day before the others.
#include "CCReadingSlot.h"

struct CCReadingBundle {
    QString id;
    QString name;  // becomes the selected reading's bundleName
    bool isDedicated = false;
    QList<CCReadingSlot> readings;  // at most one slot of each kind

    bool operator==(const CCReadingBundle& o) const;

    static CCReadingBundle fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
