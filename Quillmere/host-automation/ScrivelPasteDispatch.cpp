// Pasteboard custody and the paste key. The pasteboard belongs to the user: the change
// count read right after our own write is our revision, and the user's items go back only
// while it is current; the paste key is never posted over someone else's content.
#include "host-automation/ScrivelAutomation.h"

#include "host-automation/PasteboardOwnership.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/ScrivelWriteReadBack.h"
#include "host-automation/richtext/RichPasteboardTypes.h"

#include <utility>

namespace qm {

void ScrivelAutomation::raise(const Failure& failure) {
    if (const auto* e = std::get_if<AutomationError>(&failure)) throw AutomationFailure(*e);
    throw ScrivelInsertionFailure(std::get<ScrivelInsertionError>(failure));
}

void ScrivelAutomation::postKey(uint16_t keyCode, uint64_t flags, const Target& target) {
    checkCancellation();
    if (!isUniqueLiveScrivelTarget(target) || !isFrontmost(target))
        throw AutomationFailure(AutomationError::insertionPositionChanged);
    const bool paste = keyCode == key_codes::v && flags == modifier_flags::command;
    // The count is taken before the press, so the host's read shows up as a higher number. Where
    // the pasteboard offers no count, no key is recorded and awaitPasteTaken has nothing to wait
    // for.
    const std::optional<int64_t> reads = paste ? m_services.pasteboard.readsByOthers() : std::nullopt;
    if (reads) m_pasteKey = PasteKey{*reads, m_services.pasteboard.changeCount()};
    if (!m_services.keys.press(target.pid, keyCode, flags)) {
        m_pasteKey.reset();
        // A key is refused too when another window came in front since the check above: that
        // is a moved insertion point, not a setting to turn on.
        if (!isFrontmost(target)) throw AutomationFailure(AutomationError::insertionPositionChanged);
        throw AutomationFailure(AutomationError::accessibility);
    }
    if (paste || keyCode == key_codes::deleteKey) m_wroteIntoHost = true;
}

// Waits for the pending paste first, then sleeps the full duration, so the total can reach
// kPasteReadLimit plus duration.
Task<void> ScrivelAutomation::postDispatchHold(std::chrono::milliseconds duration) {
    // No check before or after: a hold runs to its end whatever happens meanwhile.
    co_await awaitPasteTaken();
    co_await m_services.sleeper.sleep(duration);
}

Task<void> ScrivelAutomation::awaitPasteTaken() {
    // Taking the record out makes the wait one-time: a second call returns at once.
    const auto key = std::exchange(m_pasteKey, std::nullopt);
    if (!key) co_return;
    Pasteboard& board = m_services.pasteboard;
    for (auto waited = std::chrono::milliseconds(0); waited < kPasteReadLimit; waited += kPasteReadPoll) {
        // With 7 reads before the key, 7 keeps waiting and 8 ends it. A count that is no longer
        // available stands in as 8 and ends it too.
        if (board.readsByOthers().value_or(key->readsBefore + 1) > key->readsBefore) co_return;
        if (board.changeCount() != key->changeCount) co_return;  // not ours any more: nothing to keep
        co_await m_services.sleeper.sleep(kPasteReadPoll);
    }
}

// Checks run after the hold because the hold gives the user time to move the cursor or copy
// something. The key goes out last, once context, ownership and any paste button have passed.
Task<void> ScrivelAutomation::dispatchImmediatePaste(InsertionContext context, Target target,
                                                     int64_t ownedClipboardRevision) {
    co_await postDispatchHold(kHoldBeforePaste);
    // A cancel during the hold ends the operation here, before any key.
    co_await validateInsertion(context, target);
    if (!PasteboardOwnership(m_services.pasteboard, ownedClipboardRevision).isOwned())
        throw AutomationFailure(AutomationError::copyFailed);
    if (context.nativePasteButton) {
        auto read = [this, button = *context.nativePasteButton] { return m_access.enabled(button); };
        const std::optional<bool> enabled = co_await offRead(std::move(read));
        // An unreadable button state counts as disabled.
        if (enabled != true) throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);
    }
    postKey(key_codes::v, modifier_flags::command, target);
}

void ScrivelAutomation::restoreIfOwned(const PasteboardSnapshot& user, int64_t ownedRevision) {
    PasteboardOwnership(m_services.pasteboard, ownedRevision).restoreIfOwned(user);
}

// Writes stored items and returns the means to undo it. The items are prepared before the clear,
// so unusable ones fail with the user's pasteboard untouched.
ScrivelInstalledClipboard ScrivelAutomation::installStoredItems(const std::vector<StoredPasteboardItem>& items,
                                                                bool closesLastParagraph,
                                                                const OdfClipboardDocument::HostStyles& hostStyles) {
    Pasteboard& board = m_services.pasteboard;
    const auto user = PasteboardSnapshot::capture(board);
    const auto prepared = PasteboardSnapshot::fromStoredItems(items).preparedItems();
    if (!prepared) throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);

    const HostPasteItems host = hostPasteItems(*prepared, closesLastParagraph, hostStyles);
    const int64_t cleared = board.clearContents();
    if (!board.writeItems(host.items)) {
        // The user's items go back only if the count is still the one the clear returned; a
        // different count means a newer write, which stays.
        if (board.changeCount() == cleared) user.restore(board);
        throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);
    }
    const auto ownership = PasteboardOwnership::takenNow(board);
    // The closures keep copies of the ownership and snapshot, so they work after this call has
    // returned.
    return {
        [ownership] { return ownership.isOwned(); },
        [ownership, user] { ownership.restoreIfOwned(user); },
        host.joinsRemainder,
    };
}

Task<std::optional<AxElement>> ScrivelAutomation::paragraphBefore(InsertionContext context) {
    auto read = [this, element = context.focusedElement]() -> std::optional<AxElement> {
        const auto before = precedingElements(m_accessibility, element, 1);
        // With nothing before the focused element the answer is nullopt, and joinPastedRemainder
        // then accepts any preceding element as new.
        if (before.empty()) return std::nullopt;
        return before.front();
    };
    co_return co_await offRead(std::move(read));
}

Task<OdfClipboardDocument::HostStyles> ScrivelAutomation::hostParagraphStyles(InsertionContext context) {
    const QString attribute = m_profile.paragraphStyleAttribute;
    if (attribute.isEmpty() || context.focusedElement.isNull()) co_return OdfClipboardDocument::HostStyles{};
    const int64_t index = context.selectionRange ? context.selectionRange->location : 0;
    auto read = [this, attribute, index, element = context.focusedElement] {
        const auto styleAt = [&](const AxElement& e, int64_t at) {
            const auto value = m_accessibility.parameterizedAttribute(
                e, ax::param::TextAttributeAtIndex, AxValue::list({AxValue::string(attribute), AxValue::integer(at)}));
            return value && value->kind() == AxValue::Kind::String ? value->toString() : QString();
        };
        OdfClipboardDocument::HostStyles styles;
        styles.atInsertion = styleAt(element, index);
        const auto before = precedingElements(m_accessibility, element, 1);
        // The preceding paragraph is asked only when the insertion point gave a style, and at its
        // first character.
        if (!styles.atInsertion.isEmpty() && !before.empty()) styles.before = styleAt(before.front(), 0);
        return styles;
    };
    co_return co_await offRead(std::move(read));
}

// Waits until the host shows the text that followed the selection as a paragraph of its own with
// the caret at its start, then joins it to the pasted text. With "abcdef" and a selection of
// length 1 at 2, end is 3 and the remainder is "def". The context in before must date from before
// the paste.
Task<bool> ScrivelAutomation::joinPastedRemainder(InsertionContext before, std::optional<AxElement> paragraphBefore,
                                                  Target target) {
    if (!before.document || !before.selectionRange) co_return false;
    const int64_t end = before.selectionRange->location + before.selectionRange->length;
    const QString remainder = before.document->mid(qsizetype(end));
    for (auto waited = std::chrono::milliseconds(0); waited < kJoinLimit; waited += kJoinPoll) {
        auto read = [this, pid = target.pid, remainder, paragraphBefore] {
            const auto now = readInsertionContext(pid, ScrivelAXEditorPurpose::readSelection);
            // An empty paragraph may publish no text at all.
            if (!now || now->document.value_or(QString()) != remainder || now->selectionRange != DocumentTextRange{0, 0})
                return false;
            const auto preceding = precedingElements(m_accessibility, now->focusedElement, 1);
            // Text and caret alone can match before the paste lands: a caret at the start of "def"
            // already gives "def" and {0, 0}. A preceding element different from the earlier one
            // shows that something was inserted.
            return !preceding.empty() && !(paragraphBefore && m_accessibility.isSameElement(preceding.front(), *paragraphBefore));
        };
        const bool shown = co_await offRead(std::move(read));
        if (shown) {
            // From the end of the paragraph before: BackSpace at the start of a numbered
            // paragraph would take its number away instead of joining.
            postKey(key_codes::leftArrow, 0, target);
            // Removes the paragraph break now after the caret. postKey checks again that the
            // target is in front.
            postKey(key_codes::forwardDelete, 0, target);
            co_return true;
        }
        // Like the hold after a paste, the wait is not cut short: the paste has happened.
        co_await postDispatchHold(kJoinPoll);
    }
    // Time ran out with no key sent, so the paste stands unjoined.
    co_return false;
}

// Borrows the pasteboard for one paste: snapshot, write, validate, paste, join if needed, hold,
// restore. Failures caught along the way restore the user's items before they are passed on, and
// each restore does nothing once someone else has written.
Task<void> ScrivelAutomation::pasteInCustody(InsertionContext context, Target target, std::vector<PasteboardItem> items,
                                             PasteFailures failures, std::chrono::milliseconds holdAfterPaste,
                                             std::optional<OdfClipboardDocument::HostStyles> hostStyles) {
    bool officeDocument = false;
    for (const PasteboardItem& item : items)
        for (const auto& [type, bytes] : item) officeDocument = officeDocument || pasteboard_type::isOfficeDocument(type);
    // Only the host's own document is joined by the host's rules.
    if (!hostStyles && officeDocument) hostStyles = co_await hostParagraphStyles(context);
    // Styles given by the caller win; without them, and with no office document, the empty set is
    // used.
    if (!hostStyles) hostStyles = OdfClipboardDocument::HostStyles{};
    Pasteboard& board = m_services.pasteboard;
    const auto user = PasteboardSnapshot::capture(board);
    // items is moved from here, so the type scan above has to come first.
    const HostPasteItems host = hostPasteItems(std::move(items), true, *hostStyles);
    if (!PasteboardSnapshot{host.items}.restore(board, &user)) raise(failures.writeRefused);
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
    if (!ownership.isOwned()) raise(failures.changedBeforePaste);  // theirs now: left alone
    std::optional<AxElement> before;
    // Must be read before the paste, because afterwards the neighbour may be the pasted paragraph.
    if (host.joinsRemainder) before = co_await paragraphBefore(context);

    try {
        co_await dispatchImmediatePaste(context, target, ownership.revision());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ownership.restoreIfOwned(user);
        std::rethrow_exception(failure);
    }
    if (host.joinsRemainder) {
        try {
            // The result is dropped: a join that times out is not a failure, whereas a cancelled
            // or refused key throws.
            co_await joinPastedRemainder(context, before, target);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            ownership.restoreIfOwned(user);
            std::rethrow_exception(failure);
        }
    }
    // Restoring too early could hand the host the user's old content in place of the pasted items.
    co_await postDispatchHold(holdAfterPaste);
    ownership.restoreIfOwned(user);
}

}  // namespace qm
