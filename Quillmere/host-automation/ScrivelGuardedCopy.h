#pragma once
// Has the host copy its own selection and reads the copy, under guard: refused while a key
// is held, a fresh sentinel on the pasteboard before the copy key, the session's input
// counters compared across the copy, and only a copy that carries the host's own type and
// whose rich content is exactly the copied text is taken. When nothing was copied the
// user's pasteboard comes back.
#include "foundation/Async.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/StoredPasteboardItem.h"
#include "platform/KeyEvents.h"
#include <QString>
#include <chrono>
#include <vector>

namespace qm {

struct NativeSelectedText {
    QString copiedText;  // never empty, at most kCopiedTextLimit UTF-16 units
    std::vector<StoredPasteboardItem> copiedItems;
    int64_t copiedChangeCount = 0;  // the pasteboard's revision holding the host's copy
    InputCounters inputStamp{};     // taken just before the copy key
};

namespace scrivel_copy {
inline constexpr std::chrono::milliseconds kPollWait{15};
// How long the host's copy is awaited: long enough for a busy host on a loaded machine; the
// wait ends as soon as the copy is there.
inline constexpr std::chrono::milliseconds kCopyLimit{10'000};
inline constexpr int64_t kCopiedTextLimit = 4'000'000;
}  // namespace scrivel_copy

// Waits until the host's copy has arrived after `revision`: the change count moved and the
// pasteboard has content again (LibreOffice first lets go of the clipboard and takes it once
// its copy is ready, seconds later on a busy machine). Looked at every `poll`, at most
// `limit`, with the cancellation check before and after every wait.
Task<void> awaitHostCopy(ScrivelAutomation& automation, int64_t revision, std::chrono::milliseconds limit,
                         std::chrono::milliseconds poll);

// The thirteen input counters, in the order of InputEventType.
InputCounters nativeSelectionInputStamp(ScrivelAutomation& automation);

// The context must have been read for currentSelectionCopy (else noSelection). Throws
// AutomationFailure, the rich payload's DecodeError, or OperationCancelled.
Task<NativeSelectedText> copyNativeSelectedText(ScrivelAutomation& automation, ScrivelAutomation::InsertionContext context,
                                                ScrivelAutomation::Target target, bool validatesPhysicalInputStamp);

}  // namespace qm
