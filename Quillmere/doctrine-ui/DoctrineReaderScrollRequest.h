#pragma once
// What the model asks the reader to bring into view. With both the block and the offset it is
// an exact request the text block applies itself; otherwise the reader centres targetID.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>
#include <optional>

namespace doctrine {

struct DoctrineReaderScrollRequest {
    int64_t generation = 0;
    QString targetID;  // a block id, "heading:" + a hierarchy component id, or "regulation"
    std::optional<ContentBlockID> rawTextBlockID;
    std::optional<int64_t> originalUTF16Offset;

    bool isExact() const { return rawTextBlockID.has_value() && originalUTF16Offset.has_value(); }
    bool operator==(const DoctrineReaderScrollRequest&) const = default;
};

}  // namespace doctrine
