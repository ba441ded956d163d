#pragma once
// A block of a cited unit that the plain-text citation leaves out, named for the user.
#include "doctrine-core/ContentBlockKind.h"
#include "doctrine-core/StableDoctrineIdentifier.h"

namespace doctrine {

struct ExcludedCitationBlock {
    ContentBlockID id;
    ContentBlockKind kind = ContentBlockKind::table;
    QString displayName;
    QString reason;

    bool operator==(const ExcludedCitationBlock& o) const;
    static ExcludedCitationBlock fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const ExcludedCitationBlock& v, size_t seed = 0);

}  // namespace doctrine
