// The AI road's services from the model's own: the host, the request front end, the
// last-proposal file, the usage record and the stored proposal modes.
#include "app/AppModel.h"

#include "ai-proposals/AIProposalHistoryStore.h"
#include "ai/AITextService.h"

namespace qm {

// The callbacks capture the services, not the model, so they can run without touching AppModel,
// and each shared pointer they hold keeps its service alive. Where a service is absent, its entry
// stays as AIProposalServices constructs it.
AIProposalServices AppModel::aiProposalServices() {
    AIProposalServices s;
    s.host = m_services.aiProposalHost;
    if (const std::shared_ptr<AITextService> service = m_services.aiTextService)
        s.rewrite = [service](QString text, QString instruction, AIRequestConfiguration configuration,
                              std::optional<QString> apiKey, CancellationToken cancellation) {
            return service->rewrite(std::move(text), std::move(instruction), std::move(configuration),
                                    std::move(apiKey), std::move(cancellation));
        };
    // Saving and removing share one store, so either both callbacks are set or neither is.
    if (const std::shared_ptr<AIProposalHistoryStore> store = m_services.proposalHistoryStore) {
        s.saveRecord = [store](const AIProposalRecord& record) { store->save(record); };
        s.removeRecord = [store] { store->remove(); };
    }
    if (const std::shared_ptr<LibraryUsageStore> usage = m_services.libraryUsageStore)
        s.markUsed = [usage](AIToolKind tool, const ScrivelWriteResult& result) { usage->markUsed(tool, result); };
    UserDefaults* defaults = m_services.defaults;
    // Builds a short-lived preferences store around the defaults for each save. The captured
    // pointer is plain, not shared, so the defaults must exist and outlive the returned services.
    s.saveModes = [defaults](const AIToolModeMap& modes) { AIPreferencesStore(*defaults).saveModes(modes); };
    s.now = m_services.now;
    s.newUuid = m_services.newUuid;
    return s;
}

// From here down the model adds no checks or state of its own: m_aiProposalActions must be set,
// and its task goes back to the caller unawaited, so the outcome and any exception reach whoever
// awaits it.
Task<void> AppModel::runAIEditingTool(AIToolKind tool, std::optional<AIProposalMode> proposalMode) {
    return m_aiProposalActions->runAIEditingTool(tool, proposalMode);
}
void AppModel::saveAIProposalMode(AIProposalMode mode, AIToolKind tool) { m_aiProposalActions->saveAIProposalMode(mode, tool); }
Task<void> AppModel::applyPendingAIResult() { return m_aiProposalActions->applyPendingAIResult(); }
Task<void> AppModel::applyPendingAIToCurrentSelection() { return m_aiProposalActions->applyPendingAIToCurrentSelection(); }
void AppModel::selectAllPendingAISuggestions(bool selected) { m_aiProposalActions->selectAllPendingAISuggestions(selected); }
void AppModel::setPendingAISuggestionSelected(bool selected, int index) {
    m_aiProposalActions->setPendingAISuggestionSelected(selected, index);
}
Task<void> AppModel::applyLastProposal(AIProposalKind kind) { return m_aiProposalActions->applyLastProposal(kind); }
Task<void> AppModel::toggleLastAIApplication() { return m_aiProposalActions->toggleLastAIApplication(); }
void AppModel::clearAIHistory() { m_aiProposalActions->clearAIHistory(); }

}  // namespace qm
