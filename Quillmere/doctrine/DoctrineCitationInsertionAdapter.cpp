/*
 * Takes a citation through capture, preview and a single write, with the phase as the gate.
 * preparePreview captures a context from the host and leaves the phase ready; commit accepts only
 * the id of that preview, lets the host check the context again, writes, and ends consumed. The
 * operations work on one shared State. A captured context goes back to the host through discard
 * when its preparation fails or its preview is replaced, committed or dropped.
 */
#include "doctrine/DoctrineCitationInsertionAdapter.h"

#include "doctrine/DoctrineCitationError.h"
#include "host-automation/AutomationError.h"
#include "host-automation/ScrivelInsertionTransaction.h"

#include <limits>

namespace qm {

namespace {

ScrivelWriteResult citationAdapterFailed(QString message) {
    return ScrivelWriteResult{ScrivelWriteState::failed, std::move(message), std::nullopt};
}

bool citationAdapterRangeIsSound(const DocumentTextRange& r) {
    // A negative location is refused first, so the subtraction below cannot overflow, and location
    // + length then stays in range. A location of 5 allows lengths up to max - 5; a location of
    // max is refused even with length 0.
    if (r.location < 0 || r.location == std::numeric_limits<int64_t>::max() || r.length < 0) return false;
    return r.length <= std::numeric_limits<int64_t>::max() - r.location;
}

}  // namespace

DoctrineCitationInsertionAdapter::DoctrineCitationInsertionAdapter(std::shared_ptr<DoctrineCitationHost> host)
    : m_host(std::move(host)) {}

DoctrineCitationInsertionAdapter::~DoctrineCitationInsertionAdapter() = default;

Task<DoctrineCitationPreview> DoctrineCitationInsertionAdapter::preparePreview(DoctrineCitationPayload payload,
                                                                               CancellationToken task) {
    // Local copies keep the state and the host alive across the awaits, even when the adapter is
    // destroyed meanwhile.
    auto state = m_state;
    auto host = m_host;
    if (state->phase == Phase::preparing || state->phase == Phase::committing)
        throw DoctrineCitationFailure(DoctrineCitationError::operationInProgress);
    // Set before the first await, so a second call made while the host is capturing meets
    // operationInProgress.
    state->phase = Phase::preparing;
    // The old context is given up before the new capture starts, so a failed preparation leaves no
    // earlier preview to fall back on.
    if (state->preview) host->discard(state->preview->context);
    state->preview.reset();
    state->reviewedPayload = payload;
    state->lastResult.reset();

    std::optional<DoctrineCitationHostContext> captured;
    std::exception_ptr failure;
    try {
        auto capturing = host->captureContext(task);
        captured = co_await std::move(capturing);
        // A capture that finished in spite of a cancellation still counts as cancelled. By now
        // captured is set, so its token is discarded below.
        if (task.isCancelled()) throw OperationCancelled();
        if (!captured->isEditable || !citationAdapterRangeIsSound(captured->replacementRange))
            throw DoctrineCitationFailure(DoctrineCitationError::unavailableContext);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No captured token is left behind by a failed preparation.
        if (captured) host->discard(*captured);
        state->phase = Phase::idle;
        std::rethrow_exception(failure);
    }
    // The fresh id ties a later commit to this preview; an id from an earlier one gets
    // stalePreview.
    DoctrineCitationPreview preview{QUuid::createUuid(), std::move(payload), *captured};
    state->preview = preview;
    state->phase = Phase::ready;
    co_return preview;
}

Task<ScrivelWriteResult> DoctrineCitationInsertionAdapter::commit(QUuid previewID, CancellationToken task) {
    auto state = m_state;
    auto host = m_host;
    if (state->phase == Phase::preparing || state->phase == Phase::committing)
        co_return citationAdapterFailed(localizedDescription(DoctrineCitationError::operationInProgress));
    if (state->phase != Phase::ready || !state->preview || state->preview->id != previewID)
        co_return citationAdapterFailed(localizedDescription(DoctrineCitationError::stalePreview));
    state->phase = Phase::committing;
    const DoctrineCitationPreview preview = *state->preview;

    ScrivelWriteResult outcome;
    if (task.isCancelled()) {
        outcome = citationAdapterFailed(cancelledMessage());
    } else {
        bool valid = false;
        std::optional<QString> error;
        try {
            auto checking = host->revalidate(preview.context, task);
            valid = co_await std::move(checking);
        } catch (const OperationCancelled&) {
            error = cancelledMessage();
        } catch (...) {
            error = doctrineCitationErrorMessage(std::current_exception());
        }
        if (error) {
            outcome = citationAdapterFailed(*error);
        } else if (!valid) {
            outcome = citationAdapterFailed(localizedDescription(DoctrineCitationError::unavailableContext));
        } else if (task.isCancelled()) {
            // The last check for cancellation before the write. Once applyRevalidating has
            // started, only the host can act on the token.
            outcome = citationAdapterFailed(cancelledMessage());
        } else {
            auto writing = host->applyRevalidating(preview.payload, preview.context, task);
            outcome = co_await std::move(writing);
        }
    }
    // Whatever happened, this preview has had its one write.
    state->phase = Phase::consumed;
    // This also runs after applyRevalidating has used the token up, which works because the host
    // ignores unknown tokens.
    host->discard(preview.context);
    state->lastResult = outcome;
    co_return outcome;
}

void DoctrineCitationInsertionAdapter::discardPreview(QUuid id) {
    // During a commit the host still needs the context, and commit discards it at its end.
    if (!m_state->preview || m_state->preview->id != id || m_state->phase == Phase::committing) return;
    m_host->discard(m_state->preview->context);
    m_state->preview.reset();
    m_state->phase = Phase::consumed;
}

}  // namespace qm
