/*
 * Puts text at the host's insertion point, choosing between two routes. Text alone is set on the
 * focused element through accessibility, and the document read back decides between a confirmed
 * and an unconfirmed result. If that write isn't possible or isn't accepted, or if items were
 * passed, the same context and target go to a paste instead. Once the accessibility write has been
 * accepted, the paste is never reached, so the text can't go in twice.
 */
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "host-automation/ScrivelWriteReadBack.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelStyledTextInsertion.h"

namespace qm {

ScrivelWriteResult scrivel_plain_text::confirmedResult() {
    return {ScrivelWriteState::confirmed, QStringLiteral("접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다."),
            std::nullopt};
}

ScrivelWriteResult scrivel_plain_text::unconfirmedResult() {
    return {ScrivelWriteState::sentUnconfirmed,
            QStringLiteral("접근성 API로 입력했지만 문서 결과를 확인하지 못했습니다. 문서에서 결과를 확인해 주세요."),
            std::nullopt};
}

namespace {

// The document as it must read after the selection was replaced by text.
std::optional<QString> expectedDocument(const ScrivelAutomation::InsertionContext& context, const QString& text) {
    // The length is compared with what remains after the location, so the two are never added and
    // can't overflow. For a document of 6 units and a location of 4, a length of 2 passes and 3
    // gives no expectation.
    if (!context.document || !context.selectionRange) return std::nullopt;
    const DocumentTextRange r = *context.selectionRange;
    if (r.location < 0 || r.length < 0 || r.location > context.document->size() ||
        r.length > context.document->size() - r.location)
        return std::nullopt;
    QString out = *context.document;
    out.replace(r.location, r.length, text);
    return out;
}

}  // namespace

Task<ScrivelWriteResult> applyThrowing(ScrivelAutomation& automation, QString text,
                                       std::optional<std::vector<StoredPasteboardItem>> pasteboardItems,
                                       CancellationToken task) {
    auto operation = automation.beginOperation(task);  // the gate is let go on every exit
    const auto target = automation.trustedScrivelTarget();
    const auto context = co_await automation.activatedPastePoint(target);
    co_await automation.validateInsertion(context, target);

    // An empty item list still counts as present here, so it skips accessibility and ends as a
    // plain text paste below.
    if (!pasteboardItems && context.isEditable && automation.isFrontmostTarget(target)) {
        // No reference locals across a suspension: g++ 12 loses them in the coroutine frame.
        auto write = [&automation, element = context.focusedElement, text] {
            return automation.accessibility().setAttribute(element, ax::attr::SelectedText, AxValue::string(text));
        };
        const bool written = co_await automation.offRead(std::move(write));
        if (written) {
            // Noted before the read back, so the write is on record even when its result can't be
            // confirmed.
            automation.noteHostWritten();
            const auto expected = expectedDocument(context, text);
            // From here on a problem gives an unconfirmed result, not an exception or a paste: the
            // host has already taken the text.
            if (!expected) co_return scrivel_plain_text::unconfirmedResult();
            const auto fresh = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
            if (!fresh) co_return scrivel_plain_text::unconfirmedResult();
            // The range is known to be set, since expectedDocument returned a value. Replacing 2
            // units at location 4 with 3 units puts the caret at 7.
            const int64_t caret = context.selectionRange->location + text.size();
            const WriteShown shown = co_await writeShownInHost(automation, context, *fresh, *expected, caret);
            co_return shown.how == WriteReadBack::notShown ? scrivel_plain_text::unconfirmedResult()
                                                           : scrivel_plain_text::confirmedResult();
        }
    }

    std::vector<PasteboardItem> items;
    if (pasteboardItems && !pasteboardItems->empty()) {
        const auto prepared = PasteboardSnapshot::fromStoredItems(*pasteboardItems).preparedItems();
        // Items that can't be prepared stop the call before the paste starts; the text isn't used
        // in their place.
        if (!prepared) throw AutomationFailure(AutomationError::copyFailed);
        items = *prepared;
    } else {
        items.push_back(PasteboardItem{{pasteboard_types::plainText, text.toUtf8()}});
    }
    const ScrivelAutomation::PasteFailures failures{AutomationError::copyFailed, AutomationError::copyFailed};
    co_await automation.pasteInCustody(context, target, std::move(items), failures, scrivel_plain_text::kHold);
    co_return scrivel_insertion::sentUnconfirmedResult();
}

}  // namespace qm
