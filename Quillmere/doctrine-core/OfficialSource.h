#pragma once
// The official publication a record was taken from.
#include "doctrine-core/DoctrineValueSupport.h"

namespace doctrine {

struct OfficialSource {
    QString title;
    // The address exactly as written; reading refuses text that does not parse as a URL.
    QString url;

    bool operator==(const OfficialSource& o) const;
    static OfficialSource fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const OfficialSource& v, size_t seed = 0);

}  // namespace doctrine
