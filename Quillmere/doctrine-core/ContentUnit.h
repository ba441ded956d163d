#pragma once
// The piece of an edition that a reader opens, a search hit points into and a citation
// quotes: its place in the outline and its blocks in reading order.
#include "doctrine-core/ContentBlock.h"
#include "doctrine-core/HierarchyComponent.h"

#include <vector>

namespace doctrine {

struct ContentUnit {
    ContentUnitID id;
    EditionID editionID;
    RegulationID regulationID;
    std::vector<HierarchyComponent> hierarchy;  // outermost first; may be empty
    std::vector<ContentBlock> blocks;
    SourcePosition sourcePosition;

    // The hierarchy titles joined with " › "; derived, never written.
    QString hierarchyDisplayPath() const;

    bool operator==(const ContentUnit& o) const;
    static ContentUnit fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const ContentUnit& v, size_t seed = 0);

}  // namespace doctrine
