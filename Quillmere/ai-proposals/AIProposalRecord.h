#pragma once
// The persistent description of one AI proposal.
#include "ai-proposals/AIEditSuggestion.h"
#include "editing-engine/AIToolKind.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

enum class AIProposalKind { whole,
                            inline_,
                            translation,
                            title,
                            subtitle,
                            appended };
enum class AIProposalState { proposed,
                             applied,
                             undone,
                             sentUnconfirmed };

QString rawValue(AIProposalKind kind);
QString rawValue(AIProposalState state);
std::optional<AIProposalKind> aiProposalKindFromRawValue(const QString& raw);
std::optional<AIProposalState> aiProposalStateFromRawValue(const QString& raw);

struct AIProposalRecord {
    QUuid id;
    AIToolKind tool = AIToolKind::polish;
    AIProposalKind kind = AIProposalKind::whole;
    AIProposalState state = AIProposalState::proposed;
    QString original;
    QString result;
    QString displayedText;
    std::optional<DocumentTextRange> originalRange;
    std::optional<DocumentTextRange> currentRange;  // what was written last, as the host reported it
    std::vector<StoredPasteboardItem> originalPasteboardItems;
    std::optional<std::vector<StoredPasteboardItem>> resultPasteboardItems;
    std::optional<QUuid> documentToken;  // valid only while the application runs; never stored
    std::optional<std::vector<AIEditSuggestion>> inlineSuggestions;
    QDateTime createdAt;
    bool operator==(const AIProposalRecord&) const = default;

    // The file form: optional keys only when present, never "documentToken".
    json::JsonValue toJson() const;
    // Any key order; null optional keys are absent; "documentToken" is read and dropped.
    // Throws JsonDecodeError for anything else the file form does not allow.
    static AIProposalRecord fromJson(const json::JsonNode& node);
};

}  // namespace qm
