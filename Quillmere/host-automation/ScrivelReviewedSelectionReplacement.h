#pragma once
// Writes a result over a selection on the host's document canvas that a review capture
// copied earlier (its current-selection receipt). The selection is copied again under guard
// and must be exactly the reviewed text; then the result is pasted (or, for a local tool
// whose result is empty, the selection deleted). The host cannot be read back: a dispatched
// write is sentUnconfirmed. Never throws: a refusal is a failed result with the user's text.
#include "foundation/Async.h"
#include "host-automation/ScrivelCurrentSelectionReplacementError.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <QUuid>
#include <chrono>
#include <exception>
#include <vector>

namespace qm {

class ScrivelAutomation;

namespace scrivel_reviewed {
inline constexpr std::chrono::milliseconds kHold{450};
QString sentMessage();
// The user's text for what stopped a write over the reviewed selection.
QString failureMessage(std::exception_ptr error);
}  // namespace scrivel_reviewed

Task<ScrivelWriteResult> applyToReviewedCurrentSelection(ScrivelAutomation& automation, QUuid token, QString expected,
                                                         QString replacement,
                                                         std::vector<StoredPasteboardItem> pasteboardItems,
                                                         bool isLocalEditing, CancellationToken task = {});

}  // namespace qm
