#pragma once
// Replaces text captured earlier, only while the tracked document is exactly as it was:
// the captured text must still occur once, at its range; the program selects it, pastes
// the replacement under pasteboard custody and reads the document back. A confirmed
// replacement is tracked again under the same token, so it can be replaced in turn, also when
// the host shows it over several paragraph elements.
#include "foundation/Async.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <QUuid>
#include <chrono>
#include <optional>
#include <vector>

namespace qm {

class ScrivelAutomation;

namespace scrivel_replacement {
inline constexpr std::chrono::milliseconds kHold{450};
// A text over several paragraphs is selected by keys: at most this many characters, a pause
// between batches; then the selection is read until the host has taken every key (a busy host
// lags), at most kSettleChecks times kSettlePause apart.
inline constexpr qsizetype kKeySelectionLimit = 50'000;
inline constexpr int kKeysBetweenChecks = 256;
inline constexpr std::chrono::milliseconds kCheckPause{1};
inline constexpr std::chrono::milliseconds kSettlePause{50};
inline constexpr int kSettleChecks = 100;
// After the paste the document is read back until it shows the write, kConfirmPoll apart, for
// at most kConfirmLimit (a busy host lags).
inline constexpr std::chrono::milliseconds kConfirmPoll{100};
inline constexpr std::chrono::milliseconds kConfirmLimit{5'000};
}  // namespace scrivel_replacement

// Throws before the paste key (the items' decode error, AutomationFailure,
// ScrivelInsertionFailure, OperationCancelled); afterwards reports confirmed or
// sentUnconfirmed.
Task<ScrivelWriteResult> replaceTrackedTextThrowing(ScrivelAutomation& automation, QString expected,
                                                    std::optional<DocumentTextRange> preferredRange,
                                                    QString replacementText,
                                                    std::vector<StoredPasteboardItem> pasteboardItems,
                                                    std::optional<QUuid> expectedDocumentToken,
                                                    CancellationToken task = {});

}  // namespace qm
