#pragma once
// The 17 AI tools, keyed by their Korean titles. The title is the stored identity: layouts
// list AI tools by it, the AI preference maps are keyed by it, custom names use "ai." +
// title and usage records "ai:" + title. Renaming a title would orphan all of that.
#include "foundation/Json.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

enum class AIToolKind {
    polish,
    proofread,
    shorten,
    expand,
    summarize,
    changeTone,
    removeRepetition,
    improveFlow,
    simplify,
    professional,
    titles,
    subtitles,
    translate,
    restructure,
    deliveryFeedback,
    discussionQuestions,
    custom,
};

// Whether the tool offers the choice between a whole rewrite and marked inline edits.
inline bool allowsProposalMode(AIToolKind kind) {
    switch (kind) {
    case AIToolKind::titles:
    case AIToolKind::subtitles:
    case AIToolKind::translate:
    case AIToolKind::deliveryFeedback:
    case AIToolKind::discussionQuestions: return false;
    default: return true;
    }
}
// Whether the tool's result is added under the original instead of replacing it.
inline bool appendsSupplement(AIToolKind kind) {
    return kind == AIToolKind::deliveryFeedback || kind == AIToolKind::discussionQuestions;
}

const std::vector<AIToolKind>& allAIToolKinds();  // catalogue order
QString rawValue(AIToolKind kind);                // the Korean title
// Only an exact title is a tool ("번역" is translate; "translate" is nothing).
std::optional<AIToolKind> aiToolKindFromRawValue(const QString& raw);
QString icon(AIToolKind kind);               // symbol name of the card (stored as is)
QString detailText(AIToolKind kind);         // the card's one-line description
QString optionTitle(AIToolKind kind);        // label of the option picker
QStringList optionChoices(AIToolKind kind);  // empty for the free-text request
QString defaultOption(AIToolKind kind);
// The tool's own text followed by the closing text shared by all tools; holds "{option}"
// exactly once. A new string on every call.
QString defaultPrompt(AIToolKind kind);

// JSON: the title as a string; any other string fails to decode.
json::JsonValue toJson(AIToolKind kind);
AIToolKind aiToolKindFromJson(const json::JsonNode& node);

inline size_t qHash(AIToolKind kind, size_t seed = 0) noexcept { return ::qHash(int(kind), seed); }

}  // namespace qm
