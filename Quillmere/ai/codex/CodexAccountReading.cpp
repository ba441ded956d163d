#include "ai/codex/CodexAccountReading.h"

#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexJsonMembers.h"

#include <algorithm>

namespace qm {

std::optional<ChatGPTAccount> readCodexAccount(const json::JsonValue& result) {
    const json::JsonValue* account = codexMember(result, "account");
    if (!account || account->type() != json::JsonType::Object) return std::nullopt;
    if (codexString(*account, "type") != QStringLiteral("chatgpt")) throw AIConnectionFailure(AIConnectionFailure::signedOut);
    return ChatGPTAccount{codexString(*account, "email"), codexString(*account, "planType").value_or(QStringLiteral("unknown"))};
}

void appendCodexModels(const json::JsonValue& result, std::vector<AIModelCapability>& models) {
    const json::JsonValue* data = codexMember(result, "data");
    if (!data || data->type() != json::JsonType::Array) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
    for (const json::JsonValue& entry : data->items())
        if (entry.type() != json::JsonType::Object) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
    for (const json::JsonValue& entry : data->items()) {
        const json::JsonValue* hidden = codexMember(entry, "hidden");
        if (hidden && hidden->type() == json::JsonType::Bool && hidden->toBool()) continue;
        std::optional<QString> id = codexString(entry, "model");
        if (!id) id = codexString(entry, "id");
        if (!id) continue;
        const json::JsonValue* supported = codexMember(entry, "supportedReasoningEfforts");
        if (!supported || supported->type() != json::JsonType::Array) continue;
        bool allObjects = true;
        QStringList efforts;
        for (const json::JsonValue& e : supported->items()) {
            if (e.type() != json::JsonType::Object) {
                allObjects = false;
                break;
            }
            if (auto effort = codexString(e, "reasoningEffort"); effort && !effort->isEmpty()) efforts << *effort;
        }
        if (!allObjects) continue;
        const std::optional<QString> defaultEffort = codexString(entry, "defaultReasoningEffort");
        if (!defaultEffort) continue;
        if (efforts.isEmpty() || !efforts.contains(*defaultEffort)) continue;
        if (std::any_of(models.begin(), models.end(), [&](const AIModelCapability& m) { return m.id == *id; })) continue;
        const json::JsonValue* isDefault = codexMember(entry, "isDefault");
        models.push_back({*id, codexString(entry, "displayName").value_or(*id), efforts, *defaultEffort,
                          isDefault && isDefault->type() == json::JsonType::Bool && isDefault->toBool()});
    }
}

}  // namespace qm
