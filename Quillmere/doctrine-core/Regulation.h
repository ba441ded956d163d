#pragma once
// One regulation of an edition; every content unit belongs to exactly one.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <vector>

namespace doctrine {

struct Regulation {
    RegulationID id;
    EditionID editionID;
    QString displayName;
    std::vector<QString> stableHierarchyPath;  // outermost first; may be empty

    bool operator==(const Regulation& o) const;
    static Regulation fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const Regulation& v, size_t seed = 0);

}  // namespace doctrine
