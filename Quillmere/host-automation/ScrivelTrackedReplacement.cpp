#include "host-automation/ScrivelTrackedReplacement.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelWriteReadBack.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

using Context = ScrivelAutomation::InsertionContext;

// Selects the range through the attribute the selection was read from.
bool setSelectionRange(Accessibility& accessibility, const DocumentTextRange& range, const Context& context) {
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

}  // namespace

Task<ScrivelWriteResult> replaceTrackedTextThrowing(ScrivelAutomation& automation, QString expected,
                                                    std::optional<DocumentTextRange> preferredRange,
                                                    QString replacementText,
                                                    std::vector<StoredPasteboardItem> pasteboardItems,
                                                    std::optional<QUuid> expectedDocumentToken,
                                                    CancellationToken task) {
    RichPasteboardPayload::of(pasteboardItems).validateExactText(replacementText);
    auto operation = automation.beginOperation(task);   // the gate is let go on every exit

    // The trust part of the preamble; the host is the tracked document's.
    try {
        automation.trustedScrivelTarget();
    } catch (const AutomationFailure& failure) {
        if (failure.error() != AutomationError::noScrivel) throw;
    }
    if (!expectedDocumentToken) throw AutomationFailure(AutomationError::documentChanged);
    const QUuid token = *expectedDocumentToken;
    const auto found = automation.trackedDocuments.find(token);
    if (found == automation.trackedDocuments.end() || !automation.isUniqueLiveScrivelTarget(found->second.target))
        throw AutomationFailure(AutomationError::documentChanged);
    const ScrivelAutomation::TrackedDocument tracked = found->second;
    const auto target = tracked.target;

    co_await automation.activate(target);
    const bool unchanged = co_await automation.contextMatches(tracked.context, target.pid);
    if (!unchanged || !tracked.context.document) throw AutomationFailure(AutomationError::documentChanged);
    const QString document = *tracked.context.document;

    if (!preferredRange || *preferredRange != tracked.range) throw AutomationFailure(AutomationError::rangeNotFound);
    const auto verified =
        DocumentSafety::verifiedRange(expected, text::Utf16Range{preferredRange->location, preferredRange->length}, document);
    if (!verified) throw AutomationFailure(AutomationError::rangeNotFound);
    const DocumentTextRange range{verified->location, verified->length};
    automation.checkCancellation();

    // Select exactly the verified text and see the host show it.
    // No reference locals across a suspension: g++ 12 loses them in the coroutine frame.
    auto select = [&automation, range, context = tracked.context] {
        return setSelectionRange(automation.accessibility(), range, context);
    };
    const bool selected = co_await automation.offRead(std::move(select));
    if (!selected) throw AutomationFailure(AutomationError::rangeUnavailable);
    const auto fresh = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
    if (!fresh) throw AutomationFailure(AutomationError::rangeUnavailable);
    auto compare = [&automation, a = tracked.context, b = *fresh] { return automation.sameDocument(a, b); };
    const bool sameDocument = co_await automation.offRead(std::move(compare));
    if (!sameDocument || fresh->selectionRange != range || fresh->document != document || fresh->selectedText != expected)
        throw AutomationFailure(AutomationError::rangeUnavailable);

    const ScrivelInstalledClipboard installed = automation.installStoredItems(pasteboardItems);
    const bool stillThere = co_await automation.contextMatches(*fresh, target.pid);
    if (!stillThere) {
        installed.restore();
        throw AutomationFailure(AutomationError::documentChanged);
    }
    if (!installed.isOwned()) {
        installed.restore();
        throw AutomationFailure(AutomationError::copyFailed);
    }
    automation.trackedDocuments.erase(token);   // the token stays in the order
    try {
        automation.postKey(key_codes::v, modifier_flags::command, target);
    } catch (...) {
        installed.restore();
        throw;
    }
    co_await automation.postDispatchHold(scrivel_replacement::kHold);

    // Confirm by reading the document back.
    bool cancelled = false;
    try {
        automation.checkCancellation();
    } catch (const OperationCancelled&) {
        cancelled = true;
    }
    if (cancelled) {
        installed.restore();
        co_return unconfirmed();
    }
    QString expectedText = document;
    expectedText.replace(range.location, range.length, replacementText);
    const int64_t n = replacementText.size();
    const auto after = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
    WriteReadBack shown = WriteReadBack::notShown;
    if (after) shown = co_await writeShownInHost(automation, tracked.context, *after, expectedText, range.location + n);
    if (shown == WriteReadBack::notShown) {
        installed.restore();
        co_return unconfirmed();
    }

    // Text read paragraph by paragraph is no longer one element's: a further write starts anew.
    if (shown == WriteReadBack::wholeText && expectedText.size() <= ScrivelAutomation::kTrackedTextLimit) {
        automation.evictTrackedDocumentsFor(expectedText.size());
        automation.trackedDocuments.insert_or_assign(
            token, ScrivelAutomation::TrackedDocument{target, *after, DocumentTextRange{range.location, n}});
        if (std::find(automation.tokenOrder.begin(), automation.tokenOrder.end(), token) == automation.tokenOrder.end())
            automation.tokenOrder.push_back(token);
    }
    installed.restore();
    co_return ScrivelWriteResult{ScrivelWriteState::confirmed, QStringLiteral("확인한 선택 영역에 적용했습니다."),
                                 text::Utf16Range{range.location, n}};
}

}  // namespace qm
