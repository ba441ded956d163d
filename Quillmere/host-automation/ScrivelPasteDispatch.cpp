// Pasteboard custody and the paste key. The pasteboard belongs to the user: the change
// count read right after our own write is our revision, and the user's items go back only
// while it is current; the paste key is never posted over someone else's content.
#include "host-automation/ScrivelAutomation.h"

#include "host-automation/PasteboardOwnership.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"

namespace qm {

void ScrivelAutomation::raise(const Failure& failure)
{
    if (const auto* e = std::get_if<AutomationError>(&failure)) throw AutomationFailure(*e);
    throw ScrivelInsertionFailure(std::get<ScrivelInsertionError>(failure));
}

void ScrivelAutomation::postKey(uint16_t keyCode, uint64_t flags, const Target& target)
{
    checkCancellation();
    if (!isUniqueLiveScrivelTarget(target) || !isFrontmost(target))
        throw AutomationFailure(AutomationError::insertionPositionChanged);
    if (!m_services.keys.press(target.pid, keyCode, flags)) throw AutomationFailure(AutomationError::accessibility);
}

Task<void> ScrivelAutomation::postDispatchHold(std::chrono::milliseconds duration)
{
    // No check before or after: a hold runs to its end whatever happens meanwhile.
    co_await m_services.sleeper.sleep(duration);
}

Task<void> ScrivelAutomation::dispatchImmediatePaste(InsertionContext context, Target target,
                                                     int64_t ownedClipboardRevision)
{
    co_await postDispatchHold(kHoldBeforePaste);
    // A cancel during the hold ends the operation here, before any key.
    co_await validateInsertion(context, target);
    if (!PasteboardOwnership(m_services.pasteboard, ownedClipboardRevision).isOwned())
        throw AutomationFailure(AutomationError::copyFailed);
    if (context.nativePasteButton) {
        auto read = [this, button = *context.nativePasteButton] { return m_access.enabled(button); };
        const std::optional<bool> enabled = co_await offRead(std::move(read));
        if (enabled != true) throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);
    }
    postKey(key_codes::v, modifier_flags::command, target);
}

void ScrivelAutomation::restoreIfOwned(const PasteboardSnapshot& user, int64_t ownedRevision)
{
    PasteboardOwnership(m_services.pasteboard, ownedRevision).restoreIfOwned(user);
}

ScrivelInstalledClipboard ScrivelAutomation::installStoredItems(const std::vector<StoredPasteboardItem>& items)
{
    Pasteboard& board = m_services.pasteboard;
    const auto user = PasteboardSnapshot::capture(board);
    const auto prepared = PasteboardSnapshot::fromStoredItems(items).preparedItems();
    if (!prepared) throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);

    const int64_t cleared = board.clearContents();
    if (!board.writeItems(hostPasteItems(*prepared))) {
        if (board.changeCount() == cleared) user.restore(board);
        throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);
    }
    const auto ownership = PasteboardOwnership::takenNow(board);
    return {
        [ownership] { return ownership.isOwned(); },
        [ownership, user] { ownership.restoreIfOwned(user); },
    };
}

Task<void> ScrivelAutomation::pasteInCustody(InsertionContext context, Target target, std::vector<PasteboardItem> items,
                                             PasteFailures failures, std::chrono::milliseconds holdAfterPaste)
{
    Pasteboard& board = m_services.pasteboard;
    const auto user = PasteboardSnapshot::capture(board);
    if (!PasteboardSnapshot{hostPasteItems(std::move(items))}.restore(board, &user)) raise(failures.writeRefused);
    const auto ownership = PasteboardOwnership::takenNow(board);

    // No co_await inside a handler: remember the failure, restore, then pass it on.
    std::exception_ptr failure;
    try {
        co_await validateInsertion(context, target);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ownership.restoreIfOwned(user);
        std::rethrow_exception(failure);
    }
    if (!ownership.isOwned()) raise(failures.changedBeforePaste);   // theirs now: left alone

    try {
        co_await dispatchImmediatePaste(context, target, ownership.revision());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ownership.restoreIfOwned(user);
        std::rethrow_exception(failure);
    }
    co_await postDispatchHold(holdAfterPaste);
    ownership.restoreIfOwned(user);
}

}  // namespace qm
