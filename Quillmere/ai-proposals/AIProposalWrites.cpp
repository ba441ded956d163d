// Writing the pending proposal into the host, at its tracked place or over the reviewed
// current selection, and the choice among inline suggestions before anything is written.
#include "ai-proposals/AIProposalActions.h"

#include "host-automation/HostName.h"

#include "ai-proposals/AIProposalFormatter.h"

namespace qm {

namespace {

// Every write ends with the request handle dropped, then the busy flag cleared.
class ProposalWriteEnd {
public:
    // Being a destructor's work, the cleanup runs on every way out of the coroutine, early
    // co_return and exceptions included. The model is held by reference and must outlive the
    // write.
    explicit ProposalWriteEnd(AIProposalModel& model) : m_model(model) {}
    ~ProposalWriteEnd() {
        m_model.clearActiveAIRequest();
        m_model.setIsBusy(false);
    }

private:
    AIProposalModel& m_model;
};

// A failed result carries no range, so it can never pass for a located write.
ScrivelWriteResult proposalWriteFailed(const QString& message) {
    return {ScrivelWriteState::failed, message, std::nullopt};
}

QString proposalPayloadFailed() {
    return QStringLiteral("AI 결과 서식을 다시 준비하지 못해 적용을 중단했습니다. 결과를 복사해 사용해 주세요.");
}
// A record staged as applied is reported as inserted. A proposed one is reported as shown in the
// host, still waiting for confirmation.
QString proposalTrackedMessage(const AIProposalRecord& record) {
    return record.state == AIProposalState::applied
               ? QStringLiteral("AI 결과를 %1에 넣었습니다.").arg(hostName())
               : QStringLiteral("AI 제안을 %1에 표시했습니다. 적용 버튼으로 확정할 수 있습니다.").arg(hostName());
}
QString proposalUnconfirmedStatus(const ScrivelWriteResult& result) {
    return QStringLiteral("적용 명령을 보냈지만 결과를 확인하지 못했습니다. 결과는 앱에 보관했습니다. ") + result.message;
}
QString proposalStoppedStatus(const ScrivelWriteResult& result) {
    return QStringLiteral("자동 적용을 중단했습니다. 결과는 앱에 보관했습니다. ") + result.message;
}
QString proposalSentToSelectionMessage() {
    return QStringLiteral(
               "AI 결과를 보냈지만 문서 반영 여부는 확인하지 못했습니다. 결과는 앱에 보관했습니다. %1에서 결과를 확인해 주세요.")
        .arg(hostName());
}

// Turns the validation's exception into a yes or no, so that preparedPayload() can go on to its
// second attempt.
bool proposalValidates(const std::vector<StoredPasteboardItem>& items, const QString& text) {
    try {
        AIProposalFormatter::pasteboardPayload(items).validateExactText(text);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

QString AIProposalActions::hostUnavailableStatus() { return QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()); }

// The arguments are taken by value because the coroutine may be suspended after the caller's own
// objects are gone. A LocalEditingHostError becomes a failed result with its message; other
// exceptions reach the awaiting caller.
Task<ScrivelWriteResult> AIProposalActions::trackedWrite(QString expected, std::optional<DocumentTextRange> preferredRange,
                                                         QString replacementText,
                                                         std::vector<StoredPasteboardItem> pasteboardItems,
                                                         std::optional<QUuid> expectedDocumentToken) {
    const std::shared_ptr<AIProposalHost> host = m_services.host;  // kept alive for the write
    if (!host) co_return proposalWriteFailed(hostUnavailableStatus());
    QString failure;
    try {
        co_return co_await host->replaceTrackedText(std::move(expected), preferredRange, std::move(replacementText),
                                                    std::move(pasteboardItems), expectedDocumentToken);
    } catch (const LocalEditingHostError& e) {
        failure = e.message();
    }
    co_return proposalWriteFailed(failure);
}

bool AIProposalActions::writeGatePasses(bool tracked) const {
    const auto& pending = m_model.pendingAIProposal();
    if (!pending) return false;
    if (!m_model.canApplyPendingAIResult()) return false;
    if (pending->applicationBlocked) return false;
    // A tracked write finds its place through the document token, the other kind through the
    // reviewed selection's token. One cannot stand in for the other.
    if (tracked ? !pending->record.documentToken : !pending->currentSelectionToken) return false;
    // A tracked write is judged by the final result, a selection write by the formatted text it
    // sends.
    if (tracked ? pending->record.result.isEmpty() : pending->attributedText.string().isEmpty()) return false;
    // Applies to inline proposals alone, since the others have no selection object.
    if (pending->selection && pending->selection->selectedIndices.empty()) return false;
    return !m_model.isBusy();
}

// Tries the stored items first, then a single re-encoding from the attributed text. The renewed
// items must pass the same exact-text check, and nullopt means that neither attempt did.
std::optional<std::vector<StoredPasteboardItem>> AIProposalActions::preparedPayload(const PendingAIProposal& pending) const {
    const QString text = pending.attributedText.string();
    if (proposalValidates(pending.pasteboardItems, text)) return pending.pasteboardItems;
    try {
        auto renewed = AIProposalFormatter::encodedStoredItems(pending.attributedText, pending.pasteboardItems);
        if (proposalValidates(renewed, text)) return renewed;
    } catch (...) {
    }
    return std::nullopt;
}

// Works on a copy and stores it back. The proposal stays open so its result can still be copied,
// and the apply flag is cleared even if no proposal is left.
void AIProposalActions::blockPendingProposal() {
    if (auto pending = m_model.pendingAIProposal()) {
        pending->applicationBlocked = true;
        m_model.setPendingAIProposal(pending);
    }
    m_model.setCanApplyPendingAIResult(false);
}

Task<void> AIProposalActions::applyPendingAIResult() {
    if (!writeGatePasses(true)) co_return;
    // Set before the first suspension, so a second call arriving while this one waits is turned
    // away by the gate.
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    // Created after the gate on purpose: a refused call must not clear the busy flag of the write
    // that is still running.
    ProposalWriteEnd end(m_model);
    // A copy, because the model's proposal can change during the wait and is cleared further down
    // while the record is still needed.
    const PendingAIProposal pending = *m_model.pendingAIProposal();
    const std::optional<std::vector<StoredPasteboardItem>> items = preparedPayload(pending);
    if (!items) {
        blockPendingProposal();
        m_model.setStatus(proposalPayloadFailed());
        co_return;
    }

    const ScrivelWriteResult result =
        co_await trackedWrite(pending.record.original, pending.record.originalRange, pending.attributedText.string(),
                              *items, pending.record.documentToken);

    if (result.state == ScrivelWriteState::confirmed && result.resultingRange) {
        AIProposalRecord record = pending.record;
        record.currentRange = DocumentTextRange{result.resultingRange->location, result.resultingRange->length};
        m_model.setLastAIProposal(record);
        // Undo is offered for a record that counts as applied. One that is merely shown as a
        // proposal gets no history mode.
        m_model.setAiHistoryMode(record.state == AIProposalState::applied
                                     ? std::optional<AIApplicationHistoryMode>(AIApplicationHistoryMode::undo)
                                     : std::nullopt);
        dismissPendingAIResultAfterOperation();
        if (m_services.markUsed) m_services.markUsed(record.tool, result);
        // Comes last because it sets the final status, with the save warning added if needed.
        persistAIHistory(record, proposalTrackedMessage(record));
    } else if (result.state == ScrivelWriteState::sentUnconfirmed) {
        // The text may already be in the document, so applying again could insert it twice.
        blockPendingProposal();
        m_model.setStatus(proposalUnconfirmedStatus(result));
    } else {
        // Confirmed without a range counts as stopped too: without the place, nothing later
        // could find the text again.
        blockPendingProposal();
        m_model.setStatus(proposalStoppedStatus(result));
    }
}

Task<void> AIProposalActions::applyPendingAIToCurrentSelection() {
    if (!writeGatePasses(false)) co_return;
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    ProposalWriteEnd end(m_model);
    const PendingAIProposal pending = *m_model.pendingAIProposal();
    const std::optional<std::vector<StoredPasteboardItem>> items = preparedPayload(pending);
    if (!items) {
        blockPendingProposal();
        m_model.setStatus(proposalPayloadFailed());
        co_return;
    }

    const std::shared_ptr<AIProposalHost> host = m_services.host;
    const QUuid token = *pending.currentSelectionToken;
    // Starts as a failure, so a missing host takes the same route as a write the host refused.
    ScrivelWriteResult result = proposalWriteFailed(hostUnavailableStatus());
    if (host)
        result = co_await host->applyToReviewedCurrentSelection(token, pending.record.original,
                                                                pending.attributedText.string(), *items, false);

    if (result.state == ScrivelWriteState::sentUnconfirmed) {
        AIProposalRecord record = pending.record;
        // Translations, titles, subtitles and appended text were staged as applied, which an
        // unconfirmed send cannot support, so their state is lowered. Whole and inline proposals
        // keep the state proposed.
        if (record.kind != AIProposalKind::whole && record.kind != AIProposalKind::inline_)
            record.state = AIProposalState::sentUnconfirmed;
        m_model.setLastAIProposal(record);
        m_model.setAiHistoryMode(std::nullopt);
        // The result stays open for copying, in contrast to a confirmed tracked write, which
        // closes it.
        blockPendingProposal();
        persistAIHistory(record, proposalSentToSelectionMessage());
    } else {
        m_model.setStatus(result.message);
        // After a failure the user may try again while the host still holds the review of this
        // selection. Once that is gone the token leads nowhere, so the proposal is blocked.
        if (!host || !host->hasCurrentSelectionReview(token)) blockPendingProposal();
    }
}

// Rebuilds the index set from nothing, so the earlier ticks do not matter. Changes are refused
// during a write, which would otherwise finish with a different selection than the one on screen.
void AIProposalActions::selectAllPendingAISuggestions(bool selected) {
    if (m_model.isBusy() || !m_model.pendingAIProposal() || !m_model.pendingAIProposal()->selection) return;
    const PendingAIProposal pending = *m_model.pendingAIProposal();
    AISuggestionSelection selection = *pending.selection;
    selection.selectedIndices.clear();
    if (selected)
        for (int i = 0; i < int(selection.suggestions.size()); ++i) selection.selectedIndices.insert(i);
    updatePendingAISelection(selection, pending);
}

void AIProposalActions::setPendingAISuggestionSelected(bool selected, int index) {
    if (m_model.isBusy() || !m_model.pendingAIProposal() || !m_model.pendingAIProposal()->selection) return;
    const PendingAIProposal pending = *m_model.pendingAIProposal();
    AISuggestionSelection selection = *pending.selection;
    // With three suggestions the indices 0 to 2 are accepted; anything else is ignored and the
    // status stays as it was.
    if (index < 0 || index >= int(selection.suggestions.size())) return;
    if (selected)
        selection.selectedIndices.insert(index);
    else
        selection.selectedIndices.erase(index);
    updatePendingAISelection(selection, pending);
}

}  // namespace qm
