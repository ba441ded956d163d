/*
 * Derives what the AI settings show and what a request sends from one AISelectionState, without
 * changing it. The provider is read first and decides which model, effort and model list count.
 * Display and choice functions look the stored id up as it is, while requestConfiguration trims it
 * first and throws when nothing is left.
 */
#include "ai/AIModelSelection.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIModelCatalog.h"
#include "ai/OpenAIFailure.h"
#include "foundation/Text.h"

#include <algorithm>

namespace qm::AIModelSelection {

namespace {
// Returns a reference into the state, so the state must outlive every use of the result.
const QString& storedEffort(const AISelectionState& s) {
    return provider(s) == AIProvider::chatGPT ? s.chatGPTReasoningEffort : s.apiReasoningEffort;
}
}  // namespace

AIProvider provider(const AISelectionState& s) { return aiProviderReading(s.providerRawValue); }

std::vector<AIModelCapability> availableModels(const AISelectionState& s) {
    if (provider(s) == AIProvider::chatGPT) return s.chatGPTModels;
    // A copy, because the table is shared by the whole process and a row may be added below.
    std::vector<AIModelCapability> models = AIModelCatalog::apiModels();
    const bool listed = std::any_of(models.begin(), models.end(), [&](const auto& m) { return m.id == s.model; });
    // The user's own id serves as its display name too; without this row the selected model would
    // be missing from the list.
    if (!s.model.isEmpty() && !listed) models.push_back({s.model, s.model, {}, QString(), false});
    return models;
}

QString selectedModelID(const AISelectionState& s) {
    return provider(s) == AIProvider::chatGPT ? s.chatGPTModel : s.model;
}

std::optional<AIModelCapability> selectedCapability(const AISelectionState& s) {
    const QString id = selectedModelID(s);
    for (const AIModelCapability& m : availableModels(s))
        if (m.id == id) return m;
    return std::nullopt;
}

QString selectedReasoningEffort(const AISelectionState& s) {
    const QString& effort = storedEffort(s);
    // An empty effort stays empty here and is not replaced by the model's default.
    if (effort.isEmpty()) return {};
    const auto capability = selectedCapability(s);
    if (!capability) return {};
    return capability->reasoningEfforts.contains(effort) ? effort : capability->defaultReasoningEffort;
}

std::optional<Choice> choosingModel(const AISelectionState& s, const QString& id) {
    for (const AIModelCapability& m : availableModels(s)) {
        if (m.id != id) continue;
        const QString& effort = storedEffort(s);
        // With "none" stored, choosing gpt-6-astra gives the effort "medium", since its row lacks
        // "none"; with "high" stored the effort is left unset and the stored one stays.
        const bool accepted = !effort.isEmpty() && m.reasoningEfforts.contains(effort);
        return Choice{id, accepted ? std::nullopt : std::optional<QString>(m.defaultReasoningEffort)};
    }
    return std::nullopt;
}

std::optional<QString> choosingEffort(const AISelectionState& s, const QString& effort) {
    if (effort.isEmpty()) return effort;
    const auto capability = selectedCapability(s);
    if (!capability || !capability->reasoningEfforts.contains(effort)) return std::nullopt;
    return effort;
}

AIRequestConfiguration requestConfiguration(const AISelectionState& s, bool isolated) {
    if (isolated) throw AIConnectionFailure(AIConnectionFailure::isolated);
    const AIProvider p = provider(s);
    // The lookup below uses the trimmed id, so a table id stored with spaces around it still finds
    // its table row.
    const QString id = text::trimmedUnicode(selectedModelID(s));
    if (id.isEmpty()) {
        if (p == AIProvider::chatGPT) throw AIConnectionFailure(AIConnectionFailure::modelUnavailable);
        throw OpenAIFailure(OpenAIFailure::invalidModel);
    }
    const QString& effort = storedEffort(s);
    std::optional<QString> reasoning;
    // Stays unset when no row has the trimmed id, and can hold empty text when the row's default
    // is empty.
    if (!effort.isEmpty()) reasoning = AIModelCatalog::validatedEffort(effort, id, availableModels(s));
    return AIRequestConfiguration{p, id, reasoning, s.chatGPTExecutablePath};
}

}  // namespace qm::AIModelSelection
