#pragma once
// What the AI prompt editor hands over to be saved for one tool.
#include "ai-values/AIProposalMode.h"
#include "editing-engine/AIToolKind.h"
#include <QString>

namespace qm {

struct AIPromptDraft {
    AIToolKind tool = AIToolKind::polish;
    QString prompt;
    QString option;
    AIProposalMode mode = AIProposalMode::inline_;
    bool operator==(const AIPromptDraft&) const = default;
};

}  // namespace qm
