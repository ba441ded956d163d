#pragma once
// The application model's AI choices turned into the lists, the shown values and each
// request's configuration. Each provider keeps its own model and effort; only exactly
// "chatGPT" selects the ChatGPT account. Pure: the model owns the state and writes it.
#include "ai/AIModelCapability.h"
#include "ai/AIRequestConfiguration.h"
#include <optional>
#include <vector>

namespace qm {

struct AISelectionState {
    QString providerRawValue;
    QString model;  // the API model id, as stored
    QString apiReasoningEffort;
    QString chatGPTModel;
    QString chatGPTReasoningEffort;
    QString chatGPTExecutablePath;
    std::vector<AIModelCapability> chatGPTModels;
};

namespace AIModelSelection {

AIProvider provider(const AISelectionState& s);

// ChatGPT: the account's list as it is. API key: the five table rows, then one row for a
// stored id (untrimmed) that the table lacks, with no efforts.
std::vector<AIModelCapability> availableModels(const AISelectionState& s);
QString selectedModelID(const AISelectionState& s);
std::optional<AIModelCapability> selectedCapability(const AISelectionState& s);
// The stored effort when the selected model accepts it, else the model's default; empty
// for an empty effort or an unlisted model. The stored value is never changed.
QString selectedReasoningEffort(const AISelectionState& s);

struct Choice {
    QString model;
    std::optional<QString> effort;  // set only when the stored effort must change
};
// What choosing id assigns to the selected provider; none when id is not listed. An effort
// the row lacks (the empty one included) is replaced by the row's default.
std::optional<Choice> choosingModel(const AISelectionState& s, const QString& id);
// The effort to store; none when refused. The empty effort is always accepted.
std::optional<QString> choosingEffort(const AISelectionState& s, const QString& effort);

// Throws AIConnectionFailure::isolated, AIConnectionFailure::modelUnavailable (ChatGPT) or
// OpenAIFailure::invalidModel (API key) for an empty trimmed id.
AIRequestConfiguration requestConfiguration(const AISelectionState& s, bool isolated);

}  // namespace AIModelSelection
}  // namespace qm
