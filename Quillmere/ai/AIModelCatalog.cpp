/*
 * Holds the API model table and checks an effort against whichever capability list the caller
 * passes, be it this table or an account's list.
 */
#include "ai/AIModelCatalog.h"

namespace qm::AIModelCatalog {

const std::vector<AIModelCapability>& apiModels() {
    // Built on the first call and shared from then on, so a caller that needs more rows must
    // extend a copy.
    static const std::vector<AIModelCapability> models = [] {
        const QStringList six{"none", "low", "medium", "high", "xhigh", "max"};
        return std::vector<AIModelCapability>{
            {"gpt-5.4-mini", "GPT-5.4 Mini", {"none", "low", "medium", "high", "xhigh"}, "none", false},
            {"gpt-5.6-luna", "GPT-5.6 Luna", six, "medium", false},
            {"gpt-5.6-terra", "GPT-5.6 Terra", six, "medium", false},
            {"gpt-5.6-sol", "GPT-5.6 Sol", six, "medium", false},
            {"gpt-6-astra", "GPT-6 Astra", {"low", "medium", "high", "xhigh", "max"}, "medium", false},
        };
    }();
    return models;
}

std::optional<QString> validatedEffort(const QString& effort, const QString& model,
                                       const std::vector<AIModelCapability>& capabilities) {
    for (const AIModelCapability& c : capabilities) {
        if (c.id != model) continue;
        // For gpt-5.4-mini, "max" is not accepted and becomes "none", which is an effort's name
        // and not the absent value returned for an unknown model.
        return c.reasoningEfforts.contains(effort) ? effort : c.defaultReasoningEffort;
    }
    return std::nullopt;
}

}  // namespace qm::AIModelCatalog
