#pragma once
// A crosswalk with its units resolved, ready to be shown side by side.
#include "doctrine-core/ContentUnit.h"
#include "doctrine-core/EditionCrosswalk.h"

#include <vector>

namespace doctrine {

struct DoctrineComparisonResult {
    CrosswalkID id;
    std::vector<ContentUnit> sourceUnits;
    std::vector<ContentUnit> targetUnits;
    ComparisonChangeSet changes;
    CrosswalkReviewStatus reviewStatus = CrosswalkReviewStatus::reviewRequired;
    std::vector<CrosswalkEvidence> evidence;

    DoctrineComparisonResult() = default;
    // The one way to assemble a result: a crosswalk awaiting review gains reviewRequired, and
    // modified is dropped when both sides' whitespace-normalised texts are canonically equal.
    DoctrineComparisonResult(const EditionCrosswalk& crosswalk, std::vector<ContentUnit> sourceUnits,
                             std::vector<ContentUnit> targetUnits);

    // The units' texts in order (a block's rawText, else its cells, else its image's
    // alternative text and caption), joined by one space, each White_Space run one space.
    static QString whitespaceNormalizedText(const std::vector<ContentUnit>& units);

    bool operator==(const DoctrineComparisonResult& o) const;
    static DoctrineComparisonResult fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DoctrineComparisonResult& v, size_t seed = 0);

}  // namespace doctrine
