#pragma once
// How units of one edition correspond to units of another, with the kinds of change
// between them, the review state and the evidence.
#include "doctrine-core/ComparisonChange.h"
#include "doctrine-core/CrosswalkEvidence.h"
#include "doctrine-core/CrosswalkReviewStatus.h"
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <vector>

namespace doctrine {

struct EditionCrosswalk {
    CrosswalkID id;
    EditionID sourceEditionID;
    EditionID targetEditionID;
    std::vector<ContentUnitID> sourceUnitIDs;
    std::vector<ContentUnitID> targetUnitIDs;
    ComparisonChangeSet changes;
    CrosswalkReviewStatus reviewStatus = CrosswalkReviewStatus::reviewRequired;
    std::vector<CrosswalkEvidence> evidence;

    bool operator==(const EditionCrosswalk& o) const;
    static EditionCrosswalk fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const EditionCrosswalk& v, size_t seed = 0);

namespace detail {
ComparisonChangeSet decodeChanges(const qm::json::JsonNode& node);
qm::json::JsonValue encodeChanges(const ComparisonChangeSet& changes);
CrosswalkReviewStatus decodeReviewStatus(const qm::json::JsonNode& node);
}  // namespace detail

}  // namespace doctrine
