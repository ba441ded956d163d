#pragma once
// The AI half of the editing road as model actions: the tool run (refusals, capture, request,
// the hand-over to staging and the immediate display), staging the answer as the one pending
// proposal, the two writes into the host and the choice among inline suggestions. The model
// owns one instance and calls it on the main thread; every outcome ends on the status line.
#include "ai-proposals/AIProposalHost.h"
#include "ai-proposals/AIProposalModel.h"
#include "ai/AIRequestConfiguration.h"
#include "editing-engine/AIToolKind.h"
#include "foundation/Async.h"
#include <QDateTime>
#include <QUuid>
#include <functional>
#include <memory>

namespace qm {

namespace AIProposalFormatter {
class PreparedOriginal;
}

struct AIProposalServices {
    // Absent: a run reports that it cannot reach the host.
    std::shared_ptr<AIProposalHost> host;
    // The one front end of AI requests (AITextService::rewrite); absent: the request fails.
    std::function<Task<QString>(QString text, QString instruction, AIRequestConfiguration configuration,
                                std::optional<QString> apiKey, CancellationToken cancellation)>
        rewrite;
    // Saves a record as the last proposal; throws when it cannot.
    std::function<void(const AIProposalRecord&)> saveRecord;
    // Records the tool as used when the write was confirmed.
    std::function<void(AIToolKind, const ScrivelWriteResult&)> markUsed;
    // Stores the whole map of proposal modes.
    std::function<void(const AIToolModeMap&)> saveModes;
    // Removes the saved last proposal (nothing there is success) and forgets its load error;
    // throws AIHistoryError when it cannot.
    std::function<void()> removeRecord;
    std::function<QDateTime()> now;  // the system clock when absent
    std::function<QUuid()> newUuid;  // random ids when absent
};

class AIProposalActions {
public:
    AIProposalActions(AIProposalModel& model, AIProposalServices services);

    // --- the run ---
    Task<void> runAIEditingTool(AIToolKind tool, std::optional<AIProposalMode> proposalMode);
    void saveAIProposalMode(AIProposalMode mode, AIToolKind tool);

    // --- staging ---
    // Throws the error of the step that failed (its description goes on the status line).
    void stageAIEditingResult(AIToolKind tool, AIProposalMode mode, const CaptureResult& capture, const QString& answer);
    void updatePendingAISelection(const AISuggestionSelection& selection, PendingAIProposal pending);
    void persistAIHistory(const AIProposalRecord& record, const QString& message);
    void dismissPendingAIResultAfterOperation();

    // --- writing into the host ---
    Task<void> applyPendingAIResult();
    Task<void> applyPendingAIToCurrentSelection();
    void selectAllPendingAISuggestions(bool selected);
    void setPendingAISuggestionSelected(bool selected, int index);

    // --- the last proposal ---
    // Confirms the last whole or inline proposal shown in the document (its marked-up form
    // replaced by the final text).
    Task<void> applyLastProposal(AIProposalKind kind);
    // Undoes or redoes the last applied result, as aiHistoryMode says.
    Task<void> toggleLastAIApplication();
    // Deletes the saved last proposal and the undo record of it; the document is untouched.
    void clearAIHistory();

    // The user's text of any failure of a step of the road.
    static QString errorText(const std::exception_ptr& error);
    static QString cancelledStatus();
    static QString hostUnavailableStatus();

private:
    // The write gate: the seven checks, in order, without a message.
    bool writeGatePasses(bool tracked) const;
    // The payload of a write: validated, else re-encoded and validated; none when neither.
    std::optional<std::vector<StoredPasteboardItem>> preparedPayload(const PendingAIProposal& pending) const;
    void blockPendingProposal();
    // A tracked write whose refusal (thrown) comes back as a failed result.
    Task<ScrivelWriteResult> trackedWrite(QString expected, std::optional<DocumentTextRange> preferredRange,
                                          QString replacementText, std::vector<StoredPasteboardItem> pasteboardItems,
                                          std::optional<QUuid> expectedDocumentToken);
    Task<void> undoLastAIApplication(AIProposalRecord record);
    Task<void> redoLastAIApplication(AIProposalRecord record);
    QDateTime now() const;
    QUuid newUuid() const;

    AIProposalModel& m_model;
    AIProposalServices m_services;
    // The original of the open inline proposal, decoded and mapped once for every tick.
    std::shared_ptr<const AIProposalFormatter::PreparedOriginal> m_preparedOriginal;
};

}  // namespace qm
