#pragma once
// Reads what the user selected in the host document. A selection the editor exposes through
// accessibility is taken from there and, when it occurs exactly once in the editor's whole
// text, registered as a tracked document whose token a checked replacement needs.
//
// The guarded copy (for selections only a copy can read, formatting kept, or the document
// canvas) is not built yet: such captures fail with the message of the case they meet.
#include "foundation/Async.h"
#include "host-automation/CaptureResult.h"
#include "host-automation/ScrivelAutomation.h"
#include <optional>

namespace qm {

namespace scrivel_capture {
// The status line of a capture through accessibility.
QString accessibilityMethod();
}  // namespace scrivel_capture

// Throws AutomationFailure or OperationCancelled. The local editing tools pass
// preserveFormatting false, allowNonText false and allowsCurrentSelectionReview true.
Task<CaptureResult> captureSelectionImplementation(ScrivelAutomation& automation, bool preserveFormatting,
                                                   bool allowNonText, bool allowsCurrentSelectionReview,
                                                   std::optional<int64_t> expectedCompatibilityPID = std::nullopt,
                                                   std::optional<ScrivelAutomation::DocumentWindowAnchor>
                                                       expectedCompatibilityAnchor = std::nullopt,
                                                   CancellationToken task = {});

}  // namespace qm
