#pragma once
// Where AI requests go: the user's API key or the ChatGPT account.
#include <QString>
#include <array>
#include <optional>

namespace qm {

enum class AIProvider { apiKey,
                        chatGPT };

// Every provider, in the order the provider choice lists them.
inline constexpr std::array<AIProvider, 2> allAIProviders{AIProvider::apiKey, AIProvider::chatGPT};

inline QString rawValue(AIProvider p) {
    return p == AIProvider::apiKey ? QStringLiteral("apiKey") : QStringLiteral("chatGPT");
}
// A provider's identity is its raw value.
inline QString id(AIProvider p) { return rawValue(p); }

// Strict construction: none for anything but the two raw values.
inline std::optional<AIProvider> aiProviderFromRawValue(const QString& raw) {
    if (raw == QLatin1String("apiKey")) return AIProvider::apiKey;
    if (raw == QLatin1String("chatGPT")) return AIProvider::chatGPT;
    return std::nullopt;
}

// How a stored provider string is read everywhere: only exactly "chatGPT" is the ChatGPT
// account; anything else (empty, other letter case, unknown) is the API key.
inline AIProvider aiProviderReading(const QString& raw) {
    return raw == QLatin1String("chatGPT") ? AIProvider::chatGPT : AIProvider::apiKey;
}

}  // namespace qm
