#pragma once
// Where AI requests go: the user's API key or the ChatGPT account.
#include <QString>
#include <optional>

namespace qm {

enum class AIProvider { apiKey, chatGPT };

inline QString rawValue(AIProvider p) {
    return p == AIProvider::apiKey ? QStringLiteral("apiKey") : QStringLiteral("chatGPT");
}
inline std::optional<AIProvider> aiProviderFromRawValue(const QString& raw) {
    if (raw == QLatin1String("apiKey")) return AIProvider::apiKey;
    if (raw == QLatin1String("chatGPT")) return AIProvider::chatGPT;
    return std::nullopt;
}

}  // namespace qm
