#pragma once
// One edition a data pack carries, as its manifest declares it; it must agree with the corpus.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>
#include <vector>

namespace doctrine {

struct DataPackEditionEntry {
    EditionID editionID;
    QString displayName;
    int64_t editionYear = 0;
    QString officialWebPublicationDate;
    QString materialRevision;
    QString contentRevision;                 // must not be empty
    std::vector<ContentUnitID> rootUnitIDs;  // the edition's top-level units; must not be empty

    bool operator==(const DataPackEditionEntry& o) const;
    static DataPackEditionEntry fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DataPackEditionEntry& v, size_t seed = 0);

}  // namespace doctrine
