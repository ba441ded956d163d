#pragma once
// A range inside a stored (never normalised) text, in UTF-16 code units from 0. The record
// accepts any values; whoever applies it checks it against the text.
#include "doctrine-core/DoctrineValueSupport.h"

#include <cstdint>

namespace doctrine {

enum class TextOffsetEncoding { utf16 };

struct TextOffsetRange {
    int64_t location = 0;
    int64_t length = 0;
    TextOffsetEncoding encoding = TextOffsetEncoding::utf16;

    bool operator==(const TextOffsetRange& o) const { return location == o.location && length == o.length; }
    static TextOffsetRange fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const TextOffsetRange& v, size_t seed = 0);

}  // namespace doctrine
