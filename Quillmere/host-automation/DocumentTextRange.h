#pragma once
// A range in the host document in UTF-16 code units. Decoding validates nothing; users
// check a range against the document before relying on it.
#include "foundation/Json.h"
#include <QHashFunctions>
#include <cstdint>

namespace qm {

struct DocumentTextRange {
    int64_t location = 0;
    int64_t length = 0;

    bool operator==(const DocumentTextRange&) const = default;

    // {"location": …, "length": …}, in that order.
    json::JsonValue toJson() const;
    static DocumentTextRange fromJson(const json::JsonNode& node);
};

inline size_t qHash(const DocumentTextRange& r, size_t seed = 0) noexcept {
    return qHashMulti(seed, r.location, r.length);
}

}  // namespace qm

template <> struct std::hash<qm::DocumentTextRange> {
    size_t operator()(const qm::DocumentTextRange& r) const noexcept { return qm::qHash(r); }
};
