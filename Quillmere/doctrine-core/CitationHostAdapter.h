#pragma once
// The document host a citation is written through. prepare first; each ticket it gives is
// committed at most once or cancelled; copy needs neither ticket nor document. No operation
// throws: every failure comes back as a value. Cancelling a ticket whose commit is running
// cancels that commit.
#include "doctrine-core/CitationResults.h"
#include "foundation/Async.h"

namespace doctrine {

class CitationHostAdapter {
public:
    virtual ~CitationHostAdapter() = default;
    virtual qm::Task<CitationPreparationResult> prepare(CitationPayload payload) = 0;
    virtual qm::Task<CitationCommitResult> commit(CitationHostTicket ticket) = 0;
    virtual qm::Task<void> cancel(CitationHostTicket ticket) = 0;
    virtual qm::Task<CitationCopyResult> copy(CitationPayload payload) = 0;
};

}  // namespace doctrine
