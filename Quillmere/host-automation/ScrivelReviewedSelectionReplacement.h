#pragma once
// Writes a result over a selection on the host's document canvas that a review capture
// copied earlier (its current-selection receipt). Never throws: every outcome is a result,
// a refusal a failed one with the user's message.
//
// Proving the selection unchanged needs the guarded re-copy, which is not built yet; until
// it is, no capture makes a receipt, and a call without one fails with documentChanged.
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <QUuid>
#include <vector>

namespace qm {

class ScrivelAutomation;

Task<ScrivelWriteResult> applyToReviewedCurrentSelection(ScrivelAutomation& automation, QUuid token, QString expected,
                                                         QString replacement,
                                                         std::vector<StoredPasteboardItem> pasteboardItems,
                                                         bool isLocalEditing, CancellationToken task = {});

}  // namespace qm
