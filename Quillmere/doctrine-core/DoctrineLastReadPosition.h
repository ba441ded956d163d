#pragma once
// Where the reader last stood in one edition. An absent block or offset differs from any
// present one (an offset of 0 included).
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>
#include <optional>

namespace doctrine {

struct DoctrineLastReadPosition {
    EditionID editionID;
    RegulationID regulationID;
    ContentUnitID unitID;
    std::optional<ContentBlockID> blockID;
    std::optional<int64_t> originalTextOffset;  // UTF-16 units into the block's original text

    bool operator==(const DoctrineLastReadPosition& o) const;
    static DoctrineLastReadPosition fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DoctrineLastReadPosition& v, size_t seed = 0);

}  // namespace doctrine
