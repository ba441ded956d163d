#pragma once
// One edition of the book. Dates and revision labels are kept as text, never parsed.
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>

namespace doctrine {

struct Edition {
    EditionID id;
    QString displayName;
    int64_t editionYear = 0;
    QString officialWebPublicationDate;
    QString materialRevision;
    QString dataPackVersion;  // must equal the carrying pack's version (checked by the pack validator)

    bool operator==(const Edition& o) const;
    static Edition fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const Edition& v, size_t seed = 0);

}  // namespace doctrine
