#pragma once
// The persistent description of one AI proposal.
#include "editing-engine/AIToolKind.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

enum class AIProposalKind { whole, inline_, translation, title, subtitle, appended };
enum class AIProposalState { proposed, applied, undone, sentUnconfirmed };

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
    std::vector<StoredPasteboardItem> originalPasteboardItems;
    std::optional<std::vector<StoredPasteboardItem>> resultPasteboardItems;
    std::optional<QUuid> documentToken;   // valid only while the application runs
    QDateTime createdAt;
    bool operator==(const AIProposalRecord&) const = default;
};

}  // namespace qm
