// The model's AI model and effort choice and the preparation of each AI request.
#include "app/AppModel.h"

#include "ai/AIModelSelection.h"
#include "ai/KeychainStorage.h"
#include "ai/OpenAIFailure.h"
#include "foundation/Async.h"

namespace qm {

namespace {

// Copies the seven values into one state for AIModelSelection. They are matched by position, so
// their order must follow the fields of AISelectionState.
AISelectionState selectionState(const AppModel& m) {
    return {m.aiProviderRawValue(), m.model(), m.apiReasoningEffort(), m.chatGPTModel(),
            m.chatGPTReasoningEffort(), m.chatGPTExecutablePath(), m.chatGPTModels()};
}

}  // namespace

AIModelCapabilityList AppModel::availableAIModels() const {
    return AIModelSelection::availableModels(selectionState(*this));
}

QString AppModel::selectedAIModelID() const { return AIModelSelection::selectedModelID(selectionState(*this)); }

std::optional<AIModelCapability> AppModel::selectedAICapability() const {
    return AIModelSelection::selectedCapability(selectionState(*this));
}

QString AppModel::selectedAIReasoningEffort() const {
    return AIModelSelection::selectedReasoningEffort(selectionState(*this));
}

void AppModel::selectAIModel(const QString& id) {
    if (isBusy()) return;
    // One snapshot serves both the check and the provider test, so the setters below cannot change
    // which branch is taken.
    const AISelectionState state = selectionState(*this);
    const auto choice = AIModelSelection::choosingModel(state, id);
    if (!choice) return;
    if (AIModelSelection::provider(state) == AIProvider::chatGPT) {
        setChatGPTModel(choice->model);
        // A choice without an effort leaves the stored effort as it was.
        if (choice->effort) setChatGPTReasoningEffort(*choice->effort);
    } else {
        setModel(choice->model);
        if (choice->effort) setApiReasoningEffort(*choice->effort);
    }
    setAiConnectionMessage(std::nullopt);
}

// A refused effort changes nothing, and unlike a change of model an accepted one leaves the
// connection message standing.
void AppModel::selectAIReasoningEffort(const QString& effort) {
    if (isBusy()) return;
    const AISelectionState state = selectionState(*this);
    const auto accepted = AIModelSelection::choosingEffort(state, effort);
    if (!accepted) return;
    if (AIModelSelection::provider(state) == AIProvider::chatGPT) setChatGPTReasoningEffort(*accepted);
    else setApiReasoningEffort(*accepted);
}

AIRequestConfiguration AppModel::aiRequestConfiguration() const {
    // Isolation is asked first, before any stored choice is read.
    const bool isolated = m_services.isIsolated && m_services.isIsolated();
    // An empty state is passed, so no stored model, effort or path enters an isolated request.
    if (isolated) return AIModelSelection::requestConfiguration({}, true);
    return AIModelSelection::requestConfiguration(selectionState(*this), false);
}

Task<std::optional<QString>> AppModel::aiAPIKeyForRequest() {
    // An empty result means that this provider needs no key; a key that is needed but absent is
    // thrown as missingKey instead.
    if (aiProviderReading(aiProviderRawValue()) == AIProvider::chatGPT) co_return std::nullopt;
    std::shared_ptr<KeychainStorage> keychain = m_services.keychain;
    if (!keychain) throw OpenAIFailure(OpenAIFailure::missingKey);
    // The secret service can block: ask it on the thread pool.
    auto read = [keychain]() -> std::optional<QString> {
        try {
            return keychain->readAPIKey();
        } catch (const KeychainError&) {
            return std::nullopt;
        }
    };
    const std::optional<QString> key = co_await runDetached(std::move(read));
    if (!key || key->isEmpty()) throw OpenAIFailure(OpenAIFailure::missingKey);
    co_return key;
}

}  // namespace qm
