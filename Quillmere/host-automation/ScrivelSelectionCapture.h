#pragma once
// Reads what the user selected in the host document. A selection the editor exposes through
// accessibility is taken from there; otherwise the host copies it under guard (three
// attempts), and a selection on the document canvas is copied as a review whose receipt a
// later write needs. A text found exactly once in the editor's whole text is registered as a
// tracked document whose token a checked replacement needs.
#include "foundation/Async.h"
#include "host-automation/CaptureResult.h"
#include "host-automation/ScrivelAutomation.h"
#include <chrono>
#include <optional>

namespace qm {

namespace scrivel_capture {
// The status lines of the paths a capture takes.
QString accessibilityMethod();
QString copyMethod();
QString nonTextMethod();
QString reviewMethod();
inline constexpr int kCopyAttempts = 3;
// How long the host's copy is awaited after the copy key, growing with the attempt: 3, 6,
// 9 s, enough for a busy host on a loaded machine. The wait ends as soon as the copy is there
// (awaitHostCopy), looked at every kCopyPoll.
inline std::chrono::milliseconds copyWait(int attempt) { return std::chrono::milliseconds(3000 * attempt); }
inline constexpr std::chrono::milliseconds kCopyPoll{25};
}  // namespace scrivel_capture

// Throws AutomationFailure, the review copy's failures, or OperationCancelled. The callers:
//   save template       preserveFormatting true,  allowNonText true,  review true
//   local editing tool  preserveFormatting false, allowNonText false, review true
//   AI tool             preserveFormatting true,  allowNonText false, review true
Task<CaptureResult> captureSelectionImplementation(ScrivelAutomation& automation, bool preserveFormatting,
                                                   bool allowNonText, bool allowsCurrentSelectionReview,
                                                   std::optional<int64_t> expectedCompatibilityPID = std::nullopt,
                                                   std::optional<ScrivelAutomation::DocumentWindowAnchor>
                                                       expectedCompatibilityAnchor = std::nullopt,
                                                   CancellationToken task = {});

}  // namespace qm
