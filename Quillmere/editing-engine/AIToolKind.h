#pragma once
// The AI tools, keyed by their Korean titles (the titles are the stored identity).
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

enum class AIToolKind {
    polish, proofread, shorten, expand, summarize, changeTone, removeRepetition, improveFlow,
    simplify, professional, titles, subtitles, translate, restructure, deliveryFeedback,
    discussionQuestions, custom,
};

const std::vector<AIToolKind>& allAIToolKinds();   // catalogue order
QString rawValue(AIToolKind kind);
std::optional<AIToolKind> aiToolKindFromRawValue(const QString& raw);
QStringList optionChoices(AIToolKind kind);         // empty for the free-text request
QString defaultOption(AIToolKind kind);

}  // namespace qm
