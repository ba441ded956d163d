#pragma once
// The AI proposal under review; never stored on disk.
#include "ai-proposals/AIProposalRecord.h"
#include "ai-proposals/AISuggestionSelection.h"
#include "host-automation/richtext/AttributedText.h"
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

struct PendingAIProposal {
    AIProposalRecord record;
    AttributedText attributedText;  // the proposal form with its formatting
    std::vector<StoredPasteboardItem> pasteboardItems;
    std::optional<AISuggestionSelection> selection;  // inline proposals of tools with proposal modes
    std::optional<QUuid> currentSelectionToken;
    bool applicationBlocked = false;  // once true, never written into the host again
    bool operator==(const PendingAIProposal&) const = default;
};

}  // namespace qm
