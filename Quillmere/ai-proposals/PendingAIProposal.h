#pragma once
// The AI proposal under review; never stored on disk.
#include "ai-proposals/AIProposalRecord.h"
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

struct PendingAIProposal {
    AIProposalRecord record;
    std::vector<StoredPasteboardItem> pasteboardItems;
    std::optional<QUuid> currentSelectionToken;
    bool applicationBlocked = false;
    bool operator==(const PendingAIProposal&) const = default;
};

}  // namespace qm
