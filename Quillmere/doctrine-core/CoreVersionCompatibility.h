#pragma once
// The range of core versions a data pack works with.
#include "doctrine-core/DoctrineValueSupport.h"

#include <optional>

namespace doctrine {

struct CoreVersionCompatibility {
    QString minimumInclusive;
    std::optional<QString> maximumExclusive;  // absent: no upper bound; present but empty: nothing fits

    bool operator==(const CoreVersionCompatibility& o) const;
    static CoreVersionCompatibility fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const CoreVersionCompatibility& v, size_t seed = 0);

}  // namespace doctrine
