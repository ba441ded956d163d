/*
 * Replaces a text remembered under a token, provided the document still reads as it did when
 * tracked. The path is: check the payload and token, compare the document, select the exact range,
 * install the clipboard items, check again, paste, and poll the document until the result shows.
 * Before the paste key a mismatch throws; after it, a paste that cannot be seen gives an
 * unconfirmed result, because the document may already have changed. The token is used up just
 * before the key and is registered again only after a confirmed write that can still be tracked.
 */
#include "host-automation/ScrivelTrackedReplacement.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelGuardedCopy.h"
#include "foundation/Text.h"
#include "host-automation/ScrivelWriteReadBack.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

using Context = ScrivelAutomation::InsertionContext;

// Selects the range through the attribute the selection was read from.
bool setSelectionRange(Accessibility& accessibility, const DocumentTextRange& range, const Context& context) {
    // Without a known channel there is no attribute to write, so the caller gets false and gives
    // up. The plural attribute takes a list, here holding the one range.
    if (!context.selectionChannel) return false;
    const AxValue value = AxValue::range(range.location, range.length);
    if (*context.selectionChannel == ScrivelAXSelectionChannel::singular)
        return accessibility.setAttribute(context.focusedElement, ax::attr::SelectedTextRange, value);
    return accessibility.setAttribute(context.focusedElement, ax::attr::SelectedTextRanges, AxValue::list({value}));
}

ScrivelWriteResult unconfirmed() {
    return {ScrivelWriteState::sentUnconfirmed, localizedDescription(AutomationError::replacementUnconfirmed),
            std::nullopt};
}

// Both lists run in the order of the tracked preceding paragraphs, so one index serves elements,
// texts and selection shares.
struct Paragraphs {
    std::vector<AxElement> elements;
    QStringList texts;
};

// Each paragraph's share of the selection as the host reports it; none where unreadable.
std::vector<std::optional<DocumentTextRange>> selectionShares(Accessibility& accessibility,
                                                              const std::vector<AxElement>& elements) {
    std::vector<std::optional<DocumentTextRange>> out;
    for (const AxElement& e : elements) {
        const auto r = accessibility.rangeAttribute(e, ax::attr::SelectedTextRange).optional();
        out.push_back(r ? std::optional(DocumentTextRange{r->location, r->length}) : std::nullopt);
    }
    return out;
}

// The host selects within one paragraph element only: the caret goes where the text starts,
// then Shift+Right once per character (a paragraph break is one), and each spanned
// paragraph's share of the selection is read back. The text ends in the focused element,
// which holds the caret again afterwards. `prefix` is where that element's text starts.
Task<Context> selectAcrossParagraphs(ScrivelAutomation& automation, ScrivelAutomation::Target target,
                                     ScrivelAutomation::TrackedDocument tracked, Paragraphs paragraphs,
                                     DocumentTextRange range, int64_t prefix, QString expected) {
    // Turns the offset in the joined text into a paragraph and an offset within it; the extra 1 is
    // the line break. With "ab", "cde" and focused "fg", location 4 passes "ab" (4 - 3 = 1) and
    // lands at 1 in "cde", before "d". An offset equal to a paragraph's length stays at its end.
    qsizetype first = 0;
    int64_t start = range.location;
    while (first < tracked.preceding.size() && start > tracked.preceding[first].size()) {
        start -= tracked.preceding[first].size() + 1;
        ++first;
    }
    // Key presses are counted in graphemes, not UTF-16 units: an emoji stored as two units takes
    // one press. Very long texts are refused before the caret is moved.
    const QStringList characters = text::graphemes(expected);
    if (first >= qsizetype(paragraphs.elements.size()) || characters.size() > scrivel_replacement::kKeySelectionLimit)
        throw AutomationFailure(AutomationError::rangeUnavailable);
    auto caret = [&automation, element = paragraphs.elements[size_t(first)], start] {
        return automation.accessibility().setAttribute(element, ax::attr::SelectedTextRange, AxValue::range(start, 0));
    };
    const bool placed = co_await automation.offRead(std::move(caret));
    if (!placed) throw AutomationFailure(AutomationError::rangeUnavailable);
    // Taken before the first key and compared after the selection settles; a difference means the
    // selection can no longer be credited to these keys alone.
    const InputCounters stamp = nativeSelectionInputStamp(automation);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        automation.postKey(key_codes::rightArrow, modifier_flags::shift, target);
        // Keys go out in batches with a pause between them, which also gives cancellation a chance
        // to stop a long run.
        if (i > 0 && i % scrivel_replacement::kKeysBetweenChecks == 0) co_await automation.pause(scrivel_replacement::kCheckPause);
    }
    // The focused element should show the selection from its start to the end of the range. In the
    // example above, range {4, 4} with prefix 7 gives {0, 1}: the "f".
    const DocumentTextRange own{0, range.location + range.length - prefix};
    std::optional<Context> fresh;
    // The host handles the keys in its own time, so its selection is read until it matches.
    // Running out of rounds does not throw here; a wrong last reading is caught by the comparison
    // below.
    for (int check = 0; check < scrivel_replacement::kSettleChecks; ++check) {
        co_await automation.pause(scrivel_replacement::kSettlePause);
        fresh = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
        if (fresh && fresh->selectionRange == own) break;
    }
    if (nativeSelectionInputStamp(automation) != stamp) throw AutomationFailure(AutomationError::insertionPositionChanged);
    if (!fresh) throw AutomationFailure(AutomationError::rangeUnavailable);
    auto read = [&automation, a = tracked.context, b = *fresh, elements = paragraphs.elements] {
        auto& accessibility = automation.accessibility();
        return std::pair(automation.sameDocument(a, b), selectionShares(accessibility, elements));
    };
    const auto shares = co_await automation.offRead(std::move(read));
    if (!shares.first || fresh->selectionRange != own || fresh->document != tracked.context.document)
        throw AutomationFailure(AutomationError::rangeUnavailable);
    // Checks that the selection starts where it should and leaves no gap. For {4, 4} in "ab",
    // "cde", "fg", the share of "ab" must be empty or unreadable and that of "cde" must be {1, 2}.
    // Any paragraph between the first and the focused one must be selected in full, and those
    // further up are not looked at.
    for (qsizetype i = 0; i < qsizetype(shares.second.size()); ++i) {
        const auto& share = shares.second[size_t(i)];
        const int64_t length = tracked.preceding[i].size();
        if (i < first - 1) continue;
        const bool right = i == first - 1 ? (!share || share->length == 0)
                           : i == first   ? share == DocumentTextRange{start, length - start}
                                          : share == DocumentTextRange{0, length};
        if (!right) throw AutomationFailure(AutomationError::rangeUnavailable);
    }
    co_return *fresh;
}

}  // namespace

Task<ScrivelWriteResult> replaceTrackedTextThrowing(ScrivelAutomation& automation, QString expected,
                                                    std::optional<DocumentTextRange> preferredRange,
                                                    QString replacementText,
                                                    std::vector<StoredPasteboardItem> pasteboardItems,
                                                    std::optional<QUuid> expectedDocumentToken,
                                                    CancellationToken task) {
    // Done before the gate is taken, so a payload that does not match the replacement text fails
    // without touching the host.
    RichPasteboardPayload::of(pasteboardItems).validateExactText(replacementText);
    auto operation = automation.beginOperation(task);  // the gate is let go on every exit

    // The trust part of the preamble; the host is the tracked document's.
    try {
        automation.trustedScrivelTarget();
    } catch (const AutomationFailure& failure) {
        // A missing current host is tolerated because the tracked target is tested for being live
        // below; other refusals still stop the write.
        if (failure.error() != AutomationError::noScrivel) throw;
    }
    if (!expectedDocumentToken) throw AutomationFailure(AutomationError::documentChanged);
    const QUuid token = *expectedDocumentToken;
    const auto found = automation.trackedDocuments.find(token);
    if (found == automation.trackedDocuments.end() || !automation.isUniqueLiveScrivelTarget(found->second.target))
        throw AutomationFailure(AutomationError::documentChanged);
    // A copy, since the map entry is erased before the paste and could also go away while this
    // coroutine is suspended.
    const ScrivelAutomation::TrackedDocument tracked = found->second;
    const auto target = tracked.target;

    co_await automation.activate(target);
    const bool unchanged = co_await automation.contextMatches(tracked.context, target.pid);
    if (!unchanged || !tracked.context.document) throw AutomationFailure(AutomationError::documentChanged);
    // The paragraphs before the focused one that the text spans are still there, unchanged.
    Paragraphs paragraphs;
    if (!tracked.preceding.isEmpty()) {
        auto read = [&automation, element = tracked.context.focusedElement, count = tracked.preceding.size()] {
            auto& accessibility = automation.accessibility();
            Paragraphs out{precedingElements(accessibility, element, count), {}};
            out.texts = elementTexts(accessibility, out.elements);
            return out;
        };
        paragraphs = co_await automation.offRead(std::move(read));
        if (paragraphs.texts != tracked.preceding) throw AutomationFailure(AutomationError::documentChanged);
    }
    const QString document = tracked.text();
    // Length of what comes before the focused element's text, breaks included: 9 - 2 = 7 for
    // "ab\ncde\nfg" with "fg" focused, and 0 when no preceding paragraphs are tracked.
    const int64_t prefix = document.size() - tracked.context.document->size();

    // The caller must name the very range that was tracked; another occurrence of the same text
    // elsewhere is not accepted.
    if (!preferredRange || *preferredRange != tracked.range) throw AutomationFailure(AutomationError::rangeNotFound);
    const auto verified =
        DocumentSafety::verifiedRange(expected, text::Utf16Range{preferredRange->location, preferredRange->length}, document);
    if (!verified) throw AutomationFailure(AutomationError::rangeNotFound);
    const DocumentTextRange range{verified->location, verified->length};
    // Selecting by keys must end in the focused element, so a range that stops before its start
    // cannot be selected. One ending exactly at the prefix is still allowed.
    if (range.location + range.length < prefix) throw AutomationFailure(AutomationError::rangeUnavailable);
    automation.checkCancellation();

    // Select exactly the verified text and see the host show it.
    std::optional<Context> fresh;
    // A range inside the focused element can be set directly, once its offset is made relative to
    // that element.
    if (range.location >= prefix) {
        const DocumentTextRange local{range.location - prefix, range.length};
        // No reference locals across a suspension: g++ 12 loses them in the coroutine frame.
        auto select = [&automation, local, context = tracked.context] {
            return setSelectionRange(automation.accessibility(), local, context);
        };
        const bool selected = co_await automation.offRead(std::move(select));
        if (!selected) throw AutomationFailure(AutomationError::rangeUnavailable);
        fresh = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
        if (!fresh) throw AutomationFailure(AutomationError::rangeUnavailable);
        auto compare = [&automation, a = tracked.context, b = *fresh] { return automation.sameDocument(a, b); };
        const bool sameDocument = co_await automation.offRead(std::move(compare));
        // Setting the attribute may succeed without the host showing the selection, so document,
        // range, whole text and selected text must all agree before the paste may overwrite
        // anything.
        if (!sameDocument || fresh->selectionRange != local || fresh->document != tracked.context.document ||
            fresh->selectedText != expected)
            throw AutomationFailure(AutomationError::rangeUnavailable);
    } else {
        fresh = co_await selectAcrossParagraphs(automation, target, tracked, paragraphs, range, prefix, expected);
    }

    const OdfClipboardDocument::HostStyles styles = co_await automation.hostParagraphStyles(*fresh);
    const ScrivelInstalledClipboard installed = automation.installStoredItems(pasteboardItems, true, styles);
    // Reading styles and installing the items takes time, so the selection is compared once more
    // right before the paste; from here a refusal must also restore the clipboard.
    const bool stillThere = co_await automation.contextMatches(*fresh, target.pid);
    if (!stillThere) {
        installed.restore();
        throw AutomationFailure(AutomationError::documentChanged);
    }
    // If the clipboard no longer holds the installed items, the key would paste something else.
    if (!installed.isOwned()) {
        installed.restore();
        throw AutomationFailure(AutomationError::copyFailed);
    }
    // Erased before the key, so a second call with this token gets documentChanged and cannot
    // paste twice, even when the result stays unconfirmed.
    automation.trackedDocuments.erase(token);  // the token stays in the order
    std::optional<AxElement> before;
    // Must be read before the paste, as joinPastedRemainder needs the paragraph that stood before
    // the pasted text.
    if (installed.joinsRemainder) before = co_await automation.paragraphBefore(*fresh);
    try {
        automation.postKey(key_codes::v, modifier_flags::command, target);
    } catch (...) {
        // The key was not sent, so the caller gets the exception itself and the clipboard is put
        // back first.
        installed.restore();
        throw;
    }
    std::exception_ptr joinFailure;
    bool joined = false;
    if (installed.joinsRemainder) {
        try {
            joined = co_await automation.joinPastedRemainder(*fresh, before, target);
        } catch (...) {
            // The paste is already out when joining fails, so the error is kept only as a sign to
            // restore the clipboard and return an unconfirmed result.
            joinFailure = std::current_exception();
        }
    }
    if (joinFailure) {  // the host left the front: what it shows is read below
        installed.restore();
        co_return unconfirmed();
    }
    // The items stay on the clipboard for this time so that the host can fetch them; restoring at
    // once could make it paste the old contents.
    co_await automation.postDispatchHold(scrivel_replacement::kHold);

    // Confirm by reading the document back.
    bool cancelled = false;
    // Cancelling can no longer undo the paste, so it ends in an unconfirmed result instead of an
    // exception.
    try {
        automation.checkCancellation();
    } catch (const OperationCancelled&) {
        cancelled = true;
    }
    if (cancelled) {
        installed.restore();
        co_return unconfirmed();
    }
    // Predicts the whole text after the write. Replacing {4, 4} in "ab\ncde\nfg" with "X" gives
    // "ab\ncXg", and the caret is expected at 4 + 1 = 5.
    QString expectedText = document;
    expectedText.replace(range.location, range.length, replacementText);
    const int64_t n = replacementText.size();
    // A busy host shows the paste a while after it took the items: read again until it shows.
    std::optional<Context> after;
    WriteShown shown;
    // The first read comes without delay. waited adds up the pauses only, not the time the reads
    // take, so the loop can last longer than kConfirmLimit.
    for (auto waited = std::chrono::milliseconds(0);; waited += scrivel_replacement::kConfirmPoll) {
        after = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
        if (after)
            // A joined paste leaves its text in a paragraph element of its own: the window is the check.
            shown = co_await writeShownInHost(automation, tracked.context, *after, expectedText, range.location + n,
                                              !tracked.preceding.isEmpty() || joined);
        if (shown.how != WriteReadBack::notShown || waited >= scrivel_replacement::kConfirmLimit) break;
        try {
            co_await automation.pause(scrivel_replacement::kConfirmPoll);
        } catch (const OperationCancelled&) {
            cancelled = true;
        }
        // Leaves with the last reading, which was notShown, and so ends as unconfirmed below.
        if (cancelled) break;
    }
    if (shown.how == WriteReadBack::notShown) {
        installed.restore();
        co_return unconfirmed();
    }

    // Tracked again, over the paragraphs it now spans where the host shows them one by one
    // (unless a paragraph mark was dropped: then a further write starts anew).
    const bool trackable = shown.how == WriteReadBack::wholeText || !shown.preceding.isEmpty();
    // A text above the limit is not tracked, though the write still counts as confirmed; a later
    // replacement then needs a new capture.
    if (trackable && expectedText.size() <= ScrivelAutomation::kTrackedTextLimit) {
        // Eviction may drop this token's old place in the order, so the token is added again only
        // when absent. A duplicate entry could later evict the document too early.
        automation.evictTrackedDocumentsFor(expectedText.size());
        automation.trackedDocuments.insert_or_assign(
            token, ScrivelAutomation::TrackedDocument{target, *after, DocumentTextRange{range.location, n}, shown.preceding});
        if (std::find(automation.tokenOrder.begin(), automation.tokenOrder.end(), token) == automation.tokenOrder.end())
            automation.tokenOrder.push_back(token);
    }
    installed.restore();
    co_return ScrivelWriteResult{ScrivelWriteState::confirmed, QStringLiteral("확인한 선택 영역에 적용했습니다."),
                                 text::Utf16Range{range.location, n}};
}

}  // namespace qm
