#pragma once
// What travels with one AI request: which back-end, which model, which effort.
#include "ai/AIProvider.h"
#include <QString>
#include <optional>

namespace qm {

struct AIRequestConfiguration {
    AIProvider provider = AIProvider::apiKey;
    QString model;                           // trimmed, never empty
    std::optional<QString> reasoningEffort;  // none: no effort is sent
    QString executablePath;                  // the chosen Codex program; only the ChatGPT path uses it
    bool operator==(const AIRequestConfiguration&) const = default;
};

}  // namespace qm
