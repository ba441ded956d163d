#pragma once
// The text a block reports at the top of the reader: a UTF-16 offset into the block's raw
// text, tagged with the content generation the block was built for.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>

namespace doctrine {

struct DoctrineVisibleTextPosition {
    EditionID editionID;
    ContentUnitID unitID;
    ContentBlockID blockID;
    int64_t originalUTF16Offset = 0;
    int64_t contentGeneration = 0;

    bool operator==(const DoctrineVisibleTextPosition&) const = default;
};

}  // namespace doctrine
