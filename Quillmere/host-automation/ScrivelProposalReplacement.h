#pragma once
// Replaces the AI proposal just pasted over a reviewed canvas selection by the final text.
// The proposal is the host's current selection, or is selected from the caret with
// Shift+Left once per character; its copy must match the proposal apart from whitespace.
// The receipt allows one replacement. Never throws: a refusal is a failed result.
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <chrono>
#include <vector>

namespace qm {

class ScrivelAutomation;

namespace scrivel_proposal {
inline constexpr std::chrono::milliseconds kHold{450};
inline constexpr int64_t kTextLimit = 4'000'000;         // UTF-16 units of the proposal
inline constexpr qsizetype kKeySelectionLimit = 50'000;  // characters selected by keys
inline constexpr int kKeysBetweenChecks = 256;
inline constexpr std::chrono::milliseconds kCheckPause{1};
inline constexpr std::chrono::milliseconds kSettlePause{120};
QString sentMessage();
}  // namespace scrivel_proposal

Task<ScrivelWriteResult> replaceImmediatelyPrecedingProposal(ScrivelAutomation& automation, QString expected,
                                                             QString replacement,
                                                             std::vector<StoredPasteboardItem> pasteboardItems,
                                                             CancellationToken task = {});

}  // namespace qm
