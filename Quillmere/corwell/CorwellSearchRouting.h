#pragma once
// When a content search hands over to the meaning search.
#include <QString>
#include <vector>

namespace qm {

struct CorwellSearchResult;

struct CorwellSearchRouting {
    CorwellSearchRouting() = delete;
    // Never for an empty query or a sermon number; always for a question ("?"); for a query
    // of two or more words holding a cue such as "관한" or "찾아"; otherwise only when the
    // literal search found nothing.
    static bool needsAI(const QString& query, const std::vector<CorwellSearchResult>& literalResults);
};

}  // namespace qm
