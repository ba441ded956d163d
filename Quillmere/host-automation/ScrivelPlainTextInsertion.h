#pragma once
// Plain text (or stored items) written at the host's cursor or over its selection. Text
// alone is first set through accessibility, which the document read back can confirm;
// otherwise, and whenever items are given, it is pasted under pasteboard custody.
//
//   items absent        the text, through accessibility when possible, else pasted
//   items empty         the text, pasted as plain text
//   items given         the items exactly as stored; the text is not written
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace qm {

class ScrivelAutomation;

namespace scrivel_plain_text {
inline constexpr std::chrono::milliseconds kHold{350};
// The results of the accessibility write.
ScrivelWriteResult confirmedResult();
ScrivelWriteResult unconfirmedResult();
}  // namespace scrivel_plain_text

// Never returns failed: every failure is thrown (AutomationFailure, ScrivelInsertionFailure,
// OperationCancelled).
Task<ScrivelWriteResult> applyThrowing(ScrivelAutomation& automation, QString text,
                                       std::optional<std::vector<StoredPasteboardItem>> pasteboardItems,
                                       CancellationToken task = {});

}  // namespace qm
