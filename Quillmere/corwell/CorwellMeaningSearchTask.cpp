// The meaning search's pipeline: two model requests around the local candidate scan.
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonService.h"
#include "corwell/CorwellText.h"

namespace qm {

namespace {

using Failure = CorwellMeaningSearch::Failure;

// Generate takes no token, so a cancel during a model request is noticed here once the reply is
// in. That is why search calls this around its awaits.
void checkCancel(const CancellationToken& cancel) {
    if (cancel.isCancelled()) throw CorwellCancelled();
}

}  // namespace

// The parameters are taken by value so that the coroutine keeps its own copies across each
// suspension.
Task<std::vector<CorwellSearchResult>> CorwellMeaningSearch::search(QString query,
                                                                    std::shared_ptr<const CorwellSermonService> service,
                                                                    Generate generate, CancellationToken cancel) {
    const QString question = corwell::trimmed(query);
    if (question.isEmpty()) throw CorwellSermonError::emptySearch();
    if (text::graphemeCount(question) > kMaxQueryLength) throw Failure(Failure::Kind::queryTooLong);

    checkCancel(cancel);
    const QString expansion = co_await generate(question, expansionPrompt());
    checkCancel(cancel);
    const QStringList terms = retrievalTerms(question, decodeExpansion(expansion));
    // Reached when no model term is usable and the question itself is over 60 graphemes, too long
    // to serve as a term.
    if (terms.isEmpty()) throw Failure(Failure::Kind::invalidResponse);

    checkCancel(cancel);
    // The scan shares the caller's token, so cancelling the search stops it between sermons.
    auto scan = [service, terms, cancel] { return service->meaningCandidates(terms, kMaxCandidates, &cancel); };
    const std::vector<Candidate> found = co_await runDetached(std::move(scan));
    checkCancel(cancel);
    // With no candidates there is nothing to rank, so the second request is saved.
    if (found.empty()) co_return std::vector<CorwellSearchResult>{};

    const QString ranking = co_await generate(promptJson(question, found), rankingPrompt());
    checkCancel(cancel);
    // The ids in the reply are positions in this same vector.
    co_return resolve(ranking, found);
}

}  // namespace qm
