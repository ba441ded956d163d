/*
 * Converts an edit suggestion to and from JSON. Writing and reading share one pair of name
 * functions, so the spelling of an action has to change in both together.
 */
#include "ai-proposals/AIEditSuggestion.h"

namespace qm {

QString rawValue(AIEditSuggestion::Action action) {
    // Whatever is not replace is written as "delete", so a further action would need its own
    // branch here and in the parser.
    return action == AIEditSuggestion::Action::replace ? QStringLiteral("replace") : QStringLiteral("delete");
}

std::optional<AIEditSuggestion::Action> aiEditActionFromRawValue(const QString& raw) {
    if (raw == QLatin1String("replace")) return AIEditSuggestion::Action::replace;
    if (raw == QLatin1String("delete")) return AIEditSuggestion::Action::delete_;
    return std::nullopt;
}

json::JsonValue AIEditSuggestion::toJson() const {
    json::JsonValue v = json::JsonValue::object();
    v.insert(QStringLiteral("original"), json::JsonValue::string(original));
    if (replacement) v.insert(QStringLiteral("replacement"), json::JsonValue::string(*replacement));
    v.insert(QStringLiteral("action"), json::JsonValue::string(rawValue(action)));
    return v;
}

AIEditSuggestion AIEditSuggestion::fromJson(const json::JsonNode& node) {
    AIEditSuggestion s;
    s.original = node[QStringLiteral("original")].toString();
    if (const auto r = node.optional(QStringLiteral("replacement"))) s.replacement = r->toString();
    const json::JsonNode actionNode = node[QStringLiteral("action")];
    const auto action = aiEditActionFromRawValue(actionNode.toString());
    // The failure is reported on the action's own node and throws, so the dereference below is
    // reached only with a value.
    if (!action) actionNode.fail(QStringLiteral("unknown action"));
    s.action = *action;
    return s;
}

}  // namespace qm
