/*
 * Makes the host copy its selection and returns the text, the stored items and the pasteboard
 * revision they came from. copyNativeSelectedText() saves the user's pasteboard, writes a unique
 * sentinel, posts the copy key and lets awaitHostCopy() poll for a change. The change count ties
 * the steps together: it shows whether the sentinel is still there, whether a copy arrived and
 * whether the content moved while being read. The insertion context is validated before the
 * pasteboard is touched, again before the key, and once more after the wait. On success the host's
 * copy stays on the pasteboard.
 */
#include "host-automation/ScrivelGuardedCopy.h"

#include "host-automation/PasteboardSnapshot.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include <QUuid>

namespace qm {

namespace {

// One non-empty entry of the host's own type in any item is enough; an entry with the type but no
// bytes does not count.
bool carriesNativeContent(const std::vector<PasteboardItem>& items, const ScrivelHostProfile& profile) {
    for (const PasteboardItem& item : items)
        for (const auto& [type, bytes] : item)
            if (profile.isNativePasteboardType(type) && !bytes.isEmpty()) return true;
    return false;
}

}  // namespace

InputCounters nativeSelectionInputStamp(ScrivelAutomation& automation) { return automation.keys().inputCounters(); }

// Returns normally on timeout too, so the caller must inspect the pasteboard itself. Only the
// pauses are counted, not real time: 15 ms steps against 10,000 ms allow at most 667 of them. The
// poll must be positive for the count to advance.
Task<void> awaitHostCopy(ScrivelAutomation& automation, int64_t revision, std::chrono::milliseconds limit,
                         std::chrono::milliseconds poll) {
    Pasteboard& board = automation.pasteboard();
    const auto arrived = [&] { return board.changeCount() != revision && !board.isEmpty(); };
    for (auto waited = std::chrono::milliseconds(0); waited < limit && !arrived(); waited += poll) {
        automation.checkCancellation();
        co_await automation.pause(poll);
        automation.checkCancellation();
    }
}

Task<NativeSelectedText> copyNativeSelectedText(ScrivelAutomation& automation, ScrivelAutomation::InsertionContext context,
                                                ScrivelAutomation::Target target, bool validatesPhysicalInputStamp) {
    // A canvas selection, or one the focused editor shows only in part (over several paragraphs).
    if (context.purpose != ScrivelAXEditorPurpose::currentSelectionCopy &&
        context.purpose != ScrivelAXEditorPurpose::readSelection)
        throw AutomationFailure(AutomationError::noSelection);
    co_await automation.validateInsertion(context, target);
    // A held key would turn the copy key into another chord: refuse before writing anything.
    if (automation.keys().anyKeyDown()) throw AutomationFailure(AutomationError::insertionPositionChanged);

    Pasteboard& board = automation.pasteboard();
    // Must come before the clearing below, which destroys what the user had.
    const PasteboardSnapshot user = PasteboardSnapshot::capture(board);
    const QString sentinel = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int64_t cleared = board.clearContents();
    if (!board.writeItems({PasteboardItem{{pasteboard_types::plainText, sentinel.toUtf8()}}})) {
        // An unchanged count means nobody has written since the clearing, so putting the user's
        // items back overwrites no one.
        if (board.changeCount() == cleared) user.restore(board);
        throw AutomationFailure(AutomationError::copyFailed);
    }
    const int64_t sentinelRevision = board.changeCount();

    // No co_await inside a handler: remember the failure, restore, then pass it on.
    std::exception_ptr failure;
    try {
        co_await automation.validateInsertion(context, target);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        automation.restoreIfOwned(user, sentinelRevision);
        std::rethrow_exception(failure);
    }
    // Someone wrote during the validation, so a later change could no longer be attributed to the
    // host's copy.
    if (board.changeCount() != sentinelRevision) {
        automation.restoreIfOwned(user, sentinelRevision);  // only onto an emptied pasteboard
        throw AutomationFailure(AutomationError::copyFailed);
    }

    // Taken before the key is posted, so that input arriving during the copy shows as a
    // difference.
    const InputCounters stamp = nativeSelectionInputStamp(automation);
    try {
        automation.postKey(key_codes::c, modifier_flags::command, target);
    } catch (...) {
        automation.restoreIfOwned(user, sentinelRevision);
        throw;
    }

    try {
        co_await awaitHostCopy(automation, sentinelRevision, scrivel_copy::kCopyLimit, scrivel_copy::kPollWait);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        automation.restoreIfOwned(user, sentinelRevision);
        std::rethrow_exception(failure);
    }

    try {
        co_await automation.validateInsertion(context, target);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        automation.restoreIfOwned(user, sentinelRevision);
        std::rethrow_exception(failure);
    }
    // Input during the copy: whatever was copied may not be the selection the user left.
    // The user's items come back while the sentinel is still there.
    if (validatesPhysicalInputStamp && nativeSelectionInputStamp(automation) != stamp) {
        automation.restoreIfOwned(user, sentinelRevision);
        throw AutomationFailure(AutomationError::insertionPositionChanged);
    }
    // All later reads are checked against this revision, so that the text, the items and the
    // returned number describe the same copy.
    const int64_t copyRevision = board.changeCount();
    // The sentinel was never replaced: the host copied nothing, which is reported as no selection.
    if (copyRevision == sentinelRevision) {
        user.restore(board);
        throw AutomationFailure(AutomationError::noSelection);
    }
    const std::optional<QString> copied = board.string();
    if (!copied || *copied == sentinel || copied->isEmpty() || copied->size() > scrivel_copy::kCopiedTextLimit) {
        // A host that emptied the pasteboard instead of copying has left nothing of anyone's.
        automation.restoreIfOwned(user, sentinelRevision);
        throw AutomationFailure(AutomationError::noSelection);
    }
    const PasteboardSnapshot copy = PasteboardSnapshot::capture(board);
    if (board.changeCount() != copyRevision) throw AutomationFailure(AutomationError::copyFailed);
    if (!carriesNativeContent(copy.items, automation.profile())) throw AutomationFailure(AutomationError::copyFailed);
    RichPasteboardPayload::of(copy.items).validateExactText(*copied);
    // Checked again because the text was read before the snapshot, and a write in between or since
    // would mix two contents.
    if (board.changeCount() != copyRevision) throw AutomationFailure(AutomationError::copyFailed);
    if (validatesPhysicalInputStamp && nativeSelectionInputStamp(automation) != stamp)
        throw AutomationFailure(AutomationError::insertionPositionChanged);
    // The stamp is returned even when its comparison was switched off.
    co_return NativeSelectedText{*copied, copy.storedItems(), copyRevision, stamp};
}

}  // namespace qm
