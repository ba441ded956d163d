#include "ai/codex/CodexAccountReading.h"

#include "ai/AIConnectionFailure.h"

#include <algorithm>

namespace qm {

namespace {

const json::JsonValue* member(const json::JsonValue& object, const char* key) {
    return object.type() == json::JsonType::Object ? object.find(QString::fromLatin1(key)) : nullptr;
}

std::optional<QString> text(const json::JsonValue& object, const char* key) {
    const json::JsonValue* v = member(object, key);
    if (v && v->type() == json::JsonType::String) return v->toString();
    return std::nullopt;
}

}  // namespace

std::optional<ChatGPTAccount> readCodexAccount(const json::JsonValue& result) {
    const json::JsonValue* account = member(result, "account");
    if (!account || account->type() != json::JsonType::Object) return std::nullopt;
    if (text(*account, "type") != QStringLiteral("chatgpt")) throw AIConnectionFailure(AIConnectionFailure::signedOut);
    return ChatGPTAccount{text(*account, "email"), text(*account, "planType").value_or(QStringLiteral("unknown"))};
}

void appendCodexModels(const json::JsonValue& result, std::vector<AIModelCapability>& models) {
    const json::JsonValue* data = member(result, "data");
    if (!data || data->type() != json::JsonType::Array) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
    for (const json::JsonValue& entry : data->items())
        if (entry.type() != json::JsonType::Object) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
    for (const json::JsonValue& entry : data->items()) {
        const json::JsonValue* hidden = member(entry, "hidden");
        if (hidden && hidden->type() == json::JsonType::Bool && hidden->toBool()) continue;
        std::optional<QString> id = text(entry, "model");
        if (!id) id = text(entry, "id");
        if (!id) continue;
        const json::JsonValue* supported = member(entry, "supportedReasoningEfforts");
        if (!supported || supported->type() != json::JsonType::Array) continue;
        bool allObjects = true;
        QStringList efforts;
        for (const json::JsonValue& e : supported->items()) {
            if (e.type() != json::JsonType::Object) {
                allObjects = false;
                break;
            }
            if (auto effort = text(e, "reasoningEffort"); effort && !effort->isEmpty()) efforts << *effort;
        }
        if (!allObjects) continue;
        const std::optional<QString> defaultEffort = text(entry, "defaultReasoningEffort");
        if (!defaultEffort) continue;
        if (efforts.isEmpty() || !efforts.contains(*defaultEffort)) continue;
        if (std::any_of(models.begin(), models.end(), [&](const AIModelCapability& m) { return m.id == *id; })) continue;
        const json::JsonValue* isDefault = member(entry, "isDefault");
        models.push_back({*id, text(entry, "displayName").value_or(*id), efforts, *defaultEffort,
                          isDefault && isDefault->type() == json::JsonType::Bool && isDefault->toBool()});
    }
}

}  // namespace qm
