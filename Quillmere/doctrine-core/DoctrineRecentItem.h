#pragma once
// A content unit the reader opened; the unit's id is the item's identity.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <QDateTime>

namespace doctrine {

struct DoctrineRecentItem {
    ContentUnitID id;
    EditionID editionID;
    RegulationID regulationID;
    QDateTime openedAt;

    bool operator==(const DoctrineRecentItem& o) const;
    static DoctrineRecentItem fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DoctrineRecentItem& v, size_t seed = 0);

}  // namespace doctrine
