#pragma once
// Where a record sits in the official publication.
#include "doctrine-core/OfficialSource.h"

#include <cstdint>

namespace doctrine {

struct SourcePosition {
    OfficialSource source;
    QString locator;
    int64_t ordinal = 0;

    bool operator==(const SourcePosition& o) const;
    static SourcePosition fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const SourcePosition& v, size_t seed = 0);

}  // namespace doctrine
