#pragma once
// What the formatter makes of one answer: the proposal form written into the host first, its
// pasteboard form, and the text that remains once the proposal is confirmed.
#include "ai-proposals/AIProposalRecord.h"
#include "host-automation/StoredPasteboardItem.h"
#include "host-automation/richtext/AttributedText.h"
#include <QString>
#include <vector>

namespace qm {

struct FormattedAIProposal {
    AttributedText attributedText;
    std::vector<StoredPasteboardItem> pasteboardItems;
    QString displayedText;  // plain text of attributedText
    QString finalText;
    AIProposalKind kind = AIProposalKind::whole;
};

}  // namespace qm
