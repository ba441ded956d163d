#pragma once
// What a loaded data source serves: the data's version, schema version and editions.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>
#include <vector>

namespace doctrine {

struct DoctrineDataPackSummary {
    QString packVersion;
    int64_t schemaVersion = 0;
    std::vector<EditionID> editionIDs;  // in the data's order

    bool operator==(const DoctrineDataPackSummary& o) const {
        return detail::same(packVersion, o.packVersion) && schemaVersion == o.schemaVersion && editionIDs == o.editionIDs;
    }
    static DoctrineDataPackSummary fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DoctrineDataPackSummary& v, size_t seed = 0);

}  // namespace doctrine
