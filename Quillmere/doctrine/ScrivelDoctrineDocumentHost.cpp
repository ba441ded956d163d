/*
 * Stands between citation contexts and the insertion transaction: a capture files the
 * transaction's insertion token under a fresh UUID, and the later calls find it again by that
 * UUID. Revalidating leaves the entry in place, while discarding or writing removes it. A missing
 * entry therefore means that the context can no longer be used.
 */
#include "doctrine/ScrivelDoctrineDocumentHost.h"

#include "doctrine-core/CitationHostFailure.h"
#include "doctrine/DoctrineCitationError.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelNativeInsertionDriver.h"
#include "host-automation/ScrivelTokenCheckedApply.h"

namespace qm {

ScrivelDoctrineDocumentHost::ScrivelDoctrineDocumentHost(ScrivelAutomation& automation, std::function<bool()> isIsolated)
    : m_automation(automation), m_isIsolated(std::move(isIsolated)) {}

Task<DoctrineCitationHostContext> ScrivelDoctrineDocumentHost::captureContext(CancellationToken task) {
    // Asked before the transaction is reached; without a callback the run counts as not isolated.
    // The other methods need a token filed here, so without a capture they find none.
    if (m_isIsolated && m_isIsolated())
        throw doctrine::CitationHostFailure{doctrine::CitationHostFailure::Code::hostUnavailable, isolatedRunMessage()};
    auto preparing = m_automation.insertions().transaction.prepare(std::move(task));
    const ScrivelPreparedInsertion prepared = co_await std::move(preparing);
    const QUuid token = QUuid::createUuid();
    // Filed only after the preparation succeeded, so a capture that throws leaves no entry.
    m_tokens.insert(token, prepared.token);
    co_return DoctrineCitationHostContext{token, prepared.documentSummary, prepared.selectionSummary,
                                          prepared.replacementRange, true};
}

Task<bool> ScrivelDoctrineDocumentHost::revalidate(DoctrineCitationHostContext context, CancellationToken task) {
    auto held = m_tokens.find(context.token);
    if (held == m_tokens.end()) co_return false;
    // Copied before the await: a discard or another capture may change the hash meanwhile, which
    // would leave the iterator unusable.
    const ScrivelInsertionToken insertion = held.value();
    auto checking = m_automation.insertions().transaction.revalidate(insertion, std::move(task));
    const bool valid = co_await std::move(checking);
    co_return valid;
}

// A context already written or discarded is ignored, so a repeated call has no further effect.
void ScrivelDoctrineDocumentHost::discard(const DoctrineCitationHostContext& context) {
    auto held = m_tokens.find(context.token);
    if (held == m_tokens.end()) return;
    const ScrivelInsertionToken insertion = held.value();
    m_tokens.erase(held);
    m_automation.insertions().transaction.invalidate(insertion);
}

Task<ScrivelWriteResult> ScrivelDoctrineDocumentHost::applyRevalidating(DoctrineCitationPayload payload,
                                                                        DoctrineCitationHostContext expected,
                                                                        CancellationToken task) {
    // A context is written at most once.
    auto held = m_tokens.find(expected.token);
    if (held == m_tokens.end())
        co_return ScrivelWriteResult{ScrivelWriteState::failed, usedContextMessage(), std::nullopt};
    const ScrivelInsertionToken insertion = held.value();
    // Removed before the first suspension, so a second write with this context gets
    // usedContextMessage() and a discard no longer reaches the running write.
    m_tokens.erase(held);
    std::optional<AttributedText> text;
    QString refusal;
    try {
        text = payload.attributedText();
    } catch (...) {
        refusal = doctrineCitationErrorMessage(std::current_exception());
    }
    // The token has already left the hash, so discard() could not find it; it has to be
    // invalidated here.
    if (!text) {
        m_automation.insertions().transaction.invalidate(insertion);
        co_return ScrivelWriteResult{ScrivelWriteState::failed, refusal, std::nullopt};
    }
    auto writing = apply(m_automation, std::move(*text), payload.scwFontName, payload.followsDocumentLineSpacing,
                         insertion, std::move(task));
    ScrivelWriteResult result = co_await std::move(writing);
    co_return result;
}

}  // namespace qm
