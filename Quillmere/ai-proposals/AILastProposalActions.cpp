// The last proposal written into the host, acted on after its review is gone: confirming a
// marked-up whole or inline proposal, undoing and redoing the applied result, and deleting
// the saved record. Successes are saved before a command ends; failures change nothing.
#include "ai-proposals/AIProposalActions.h"

#include "host-automation/HostName.h"

#include "ai-proposals/AIProposalFormatter.h"

namespace qm {

namespace {

// Every command that started ends with the request handle dropped, then the busy flag cleared.
class LastProposalCommandEnd {
public:
    explicit LastProposalCommandEnd(AIProposalModel& model) : m_model(model) {}
    ~LastProposalCommandEnd() {
        m_model.clearActiveAIRequest();
        m_model.setIsBusy(false);
    }
    LastProposalCommandEnd(const LastProposalCommandEnd&) = delete;
    LastProposalCommandEnd& operator=(const LastProposalCommandEnd&) = delete;

private:
    AIProposalModel& m_model;
};

// The items that carry the record's final text with its formatting. Stored items are used
// as they are or not at all; without them the formatter's final text is encoded with the
// original's types. Throws when the items do not decode to exactly the result.
std::vector<StoredPasteboardItem> lastProposalFinalPayload(const AIProposalRecord& record) {
    if (record.resultPasteboardItems) {
        AIProposalFormatter::pasteboardPayload(*record.resultPasteboardItems).validateExactText(record.result);
        return *record.resultPasteboardItems;
    }
    std::vector<StoredPasteboardItem> items = AIProposalFormatter::encodedStoredItems(
        AIProposalFormatter::resolvedAttributed(record), record.originalPasteboardItems);
    AIProposalFormatter::pasteboardPayload(items).validateExactText(record.result);
    return items;
}

DocumentTextRange lastProposalRange(const text::Utf16Range& range) { return {range.location, range.length}; }

QString lastProposalNothingToApply(AIProposalKind kind) {
    return kind == AIProposalKind::whole ? QStringLiteral("적용할 최근 보라색 제안이 없습니다.")
                                         : QStringLiteral("적용할 최근 빨간색 괄호 제안이 없습니다.");
}

}  // namespace

Task<void> AIProposalActions::applyLastProposal(AIProposalKind kind) {
    const std::optional<AIProposalRecord>& last = m_model.lastAIProposal();
    // A write already sent without confirmation is never sent again blindly.
    if (!m_model.isBusy() && last && last->kind == kind && last->state == AIProposalState::sentUnconfirmed) {
        m_model.setStatus(QStringLiteral("이미 적용 명령을 보냈지만 문서 반영 여부는 확인하지 못했습니다. 중복 적용하지 "
                                         "말고 %1에서 결과를 확인해 주세요. AI 결과는 앱에 보관했습니다.")
                              .arg(hostName()));
        co_return;
    }
    if (m_model.isBusy() || !last || last->kind != kind || last->state != AIProposalState::proposed) {
        m_model.setStatus(lastProposalNothingToApply(kind));
        co_return;
    }
    // The record as the guard read it: the changes below are made to it, then published.
    AIProposalRecord record = *last;
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    const LastProposalCommandEnd end(m_model);

    std::vector<StoredPasteboardItem> items;
    try {
        items = lastProposalFinalPayload(record);
    } catch (...) {
        m_model.setStatus(QStringLiteral("적용 결과의 원본 서식을 안전하게 만들지 못해 중단했습니다."));
        co_return;
    }

    if (!record.documentToken) {
        // The proposal was pasted over a reviewed canvas selection: the host finds it just
        // before the caret and checks it before anything is replaced.
        const std::shared_ptr<AIProposalHost> host = m_services.host;
        ScrivelWriteResult result{ScrivelWriteState::failed, hostUnavailableStatus(), std::nullopt};
        if (host) result = co_await host->replaceImmediatelyPrecedingProposal(record.displayedText, record.result, items);
        if (result.state == ScrivelWriteState::failed) {
            m_model.setStatus(result.message);
            co_return;
        }
        record.state = result.state == ScrivelWriteState::confirmed ? AIProposalState::applied
                                                                    : AIProposalState::sentUnconfirmed;
        m_model.setLastAIProposal(record);
        m_model.setAiHistoryMode(std::nullopt);
        if (const auto& pending = m_model.pendingAIProposal(); pending && pending->record.id == record.id)
            blockPendingProposal();
        if (m_services.markUsed) m_services.markUsed(record.tool, result);
        persistAIHistory(record, result.message);
        co_return;
    }

    const ScrivelWriteResult result =
        co_await trackedWrite(record.displayedText, record.currentRange, record.result, items, record.documentToken);
    if (result.state != ScrivelWriteState::confirmed || !result.resultingRange) {
        m_model.setStatus(result.message);
        co_return;
    }
    record.currentRange = lastProposalRange(*result.resultingRange);
    record.state = AIProposalState::applied;
    m_model.setLastAIProposal(record);
    m_model.setAiHistoryMode(AIApplicationHistoryMode::undo);
    if (m_services.markUsed) m_services.markUsed(record.tool, result);
    persistAIHistory(record, QStringLiteral("AI 제안을 원문에 적용했습니다."));
}

Task<void> AIProposalActions::toggleLastAIApplication() {
    // The mode alone decides; the record's state and kind play no part.
    if (m_model.isBusy() || !m_model.lastAIProposal() || !m_model.aiHistoryMode()) co_return;
    const AIProposalRecord record = *m_model.lastAIProposal();
    const AIApplicationHistoryMode mode = *m_model.aiHistoryMode();
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    const LastProposalCommandEnd end(m_model);
    if (mode == AIApplicationHistoryMode::undo)
        co_await undoLastAIApplication(record);
    else
        co_await redoLastAIApplication(record);
}

Task<void> AIProposalActions::undoLastAIApplication(AIProposalRecord record) {
    AIProposalFormatter::OriginalPasteboardPayload original;
    try {
        original = AIProposalFormatter::originalPasteboardPayload(record);
    } catch (...) {
        m_model.setStatus(QStringLiteral("되돌릴 원본 서식과 글자를 안전하게 확인하지 못해 중단했습니다."));
        co_return;
    }
    const ScrivelWriteResult result = co_await trackedWrite(record.result, record.currentRange, original.text,
                                                            original.items, record.documentToken);
    if (result.state != ScrivelWriteState::confirmed || !result.resultingRange) {
        m_model.setStatus(result.message);
        co_return;
    }
    record.currentRange = lastProposalRange(*result.resultingRange);
    record.state = AIProposalState::undone;
    m_model.setAiHistoryMode(AIApplicationHistoryMode::redo);
    m_model.setLastAIProposal(record);
    persistAIHistory(record, QStringLiteral("✅ 마지막 AI 제안을 되돌렸습니다."));
}

Task<void> AIProposalActions::redoLastAIApplication(AIProposalRecord record) {
    std::vector<StoredPasteboardItem> items;
    QString originalText;
    try {
        items = lastProposalFinalPayload(record);
        originalText = AIProposalFormatter::originalPasteboardPayload(record).text;
    } catch (...) {
        m_model.setStatus(QStringLiteral("다시 적용할 서식 결과를 안전하게 만들지 못했습니다."));
        co_return;
    }
    const ScrivelWriteResult result =
        co_await trackedWrite(originalText, record.currentRange, record.result, items, record.documentToken);
    if (result.state != ScrivelWriteState::confirmed || !result.resultingRange) {
        m_model.setStatus(result.message);
        co_return;
    }
    record.currentRange = lastProposalRange(*result.resultingRange);
    record.state = AIProposalState::applied;
    m_model.setAiHistoryMode(AIApplicationHistoryMode::undo);
    m_model.setLastAIProposal(record);
    persistAIHistory(record, QStringLiteral("✅ 마지막 AI 제안을 다시 적용했습니다."));
}

void AIProposalActions::clearAIHistory() {
    if (m_model.isBusy()) return;
    try {
        if (m_services.removeRecord) m_services.removeRecord();
    } catch (...) {
        m_model.setStatus(QStringLiteral("AI 기록을 삭제하지 못했습니다. 앱 기록과 되돌리기 상태를 유지했습니다. ") +
                          errorText(std::current_exception()));
        return;
    }
    // An open result and its pending proposal stay as they are.
    m_model.setLastAIProposal(std::nullopt);
    m_model.setAiHistoryMode(std::nullopt);
    m_model.setStatus(QStringLiteral(
                          "저장된 최근 AI 기록과 앱의 되돌리기 기록을 삭제했습니다. 이미 변경된 %1 문서는 그대로입니다.")
                          .arg(hostName()));
}

}  // namespace qm
