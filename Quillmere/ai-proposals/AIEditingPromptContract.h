#pragma once
// The instruction sent with the selected text: the task, the user's prompt with its option
// filled in, the fixed rules that protect the original, and the form of the answer.
#include "ai-values/AIProposalMode.h"
#include "editing-engine/AIToolKind.h"
#include <QString>

namespace qm::AIEditingPromptContract {

// Never fails; any input, also empty, gives an instruction (no final line feed).
QString instruction(AIToolKind tool, const QString& prompt, const QString& option, AIProposalMode mode);

}  // namespace qm::AIEditingPromptContract
