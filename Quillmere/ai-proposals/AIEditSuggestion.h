#pragma once
// One local edit from the model's inline answer: the text to find and what to do with it.
#include "foundation/Json.h"
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace qm {

struct AIEditSuggestion {
    enum class Action { replace,
                        delete_ };

    QString original;
    std::optional<QString> replacement;  // present for replace, absent for delete
    Action action = Action::replace;

    bool operator==(const AIEditSuggestion&) const = default;

    // {"original", "replacement" only when present, "action"}.
    json::JsonValue toJson() const;
    // "original" and "action" required; null "replacement" is absent; an action other than
    // "replace" or "delete" fails. Throws JsonDecodeError.
    static AIEditSuggestion fromJson(const json::JsonNode& node);
};

QString rawValue(AIEditSuggestion::Action action);
std::optional<AIEditSuggestion::Action> aiEditActionFromRawValue(const QString& raw);

inline size_t qHash(const AIEditSuggestion& s, size_t seed = 0) noexcept {
    return qHashMulti(seed, s.original, s.replacement.has_value(), s.replacement.value_or(QString()),
                      int(s.action));
}

}  // namespace qm
