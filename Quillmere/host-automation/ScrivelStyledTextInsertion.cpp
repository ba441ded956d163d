/*
 * Pastes styled text at the host's current insertion point and reports it as sent, without reading
 * the document back. The paste point is captured once and validated again after steps that
 * suspend, so a moved caret is noticed before the paste. When asked, the line spacing at that
 * point is read first and written into the text. The text then becomes one clipboard item, built
 * with the host's paragraph style where the host takes the office format, and pasteInCustody sends
 * it.
 */
#include "host-automation/ScrivelStyledTextInsertion.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelLineSpacingReader.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

namespace qm {

ScrivelWriteResult scrivel_insertion::sentUnconfirmedResult() {
    return {ScrivelWriteState::sentUnconfirmed, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt};
}

Task<ScrivelWriteResult> applyThrowing(ScrivelAutomation& automation, AttributedText text,
                                       std::optional<QString> scwFontName, bool followsDocumentLineSpacing,
                                       CancellationToken task) {
    auto operation = automation.beginOperation(task);  // the gate is let go on every exit
    const auto target = automation.trustedScrivelTarget();
    const auto context = co_await automation.activatedPastePoint(target);

    if (followsDocumentLineSpacing) {
        co_await automation.activate(target);
        // The spacing is read from the host as it stands, so the captured point must still hold
        // before the read starts.
        co_await automation.validateInsertion(context, target);
        // Host reads block: off the main thread (the toolbar walk makes hundreds of them).
        // A pointer, not a reference local: g++ 12 can lose those in the coroutine frame.
        Accessibility* accessibility = &automation.accessibility();
        const ScrivelHostProfile& profile = automation.profile();
        const int64_t pid = target.pid;
        std::function<std::optional<double>()> read;
        if (profile.lineSpacingSource == ScrivelLineSpacingSource::textAttributes) {
            const AxElement editor = context.focusedElement;
            // Without a selection range the reader is given -1 as its index. The editor, index and
            // attribute are captured by value because the read runs on another thread.
            const int64_t index = context.selectionRange ? context.selectionRange->location : -1;
            read = [accessibility, editor, index, attribute = profile.lineSpacingAttribute] {
                return ScrivelLineSpacingReader::percentAtInsertionPoint(*accessibility, editor, index, attribute);
            };
        } else {
            read = [accessibility, pid] { return ScrivelLineSpacingReader::currentPercent(*accessibility, pid); };
        }
        const std::optional<double> percent = co_await automation.offRead(std::move(read));
        // No percent stops the insertion before anything reaches the clipboard, as pasting with a
        // guessed spacing would not follow the document. The message depends on whether the text
        // or the toolbar was the source.
        if (!percent) {
            if (profile.lineSpacingSource == ScrivelLineSpacingSource::textAttributes)
                throw AutomationFailure(AutomationError::lineSpacingUnavailable, lineSpacingUnavailableInTextMessage());
            throw AutomationFailure(AutomationError::lineSpacingUnavailable);
        }
        automation.checkCancellation();
        // The spacing must be in the text before the item is built, since the renditions are
        // derived from it.
        text = ScrivelRichTextWriter::applyingLineSpacingPercent(*percent, text);
    }

    // The spacing read suspends, and focus or caret can change meanwhile, so the host is activated
    // and the point checked again.
    co_await automation.activate(target);
    co_await automation.validateInsertion(context, target);

    const bool officeDocument = automation.profile().isNativePasteboardType(pasteboard_type::officeDocument);
    OdfClipboardDocument::HostStyles styles;
    // Styles are fetched only for a host that takes the office document; otherwise they stay at
    // their defaults.
    if (officeDocument) styles = co_await automation.hostParagraphStyles(context);
    automation.checkCancellation();
    std::vector<PasteboardItem> items{attributedPasteboardItem(text, scwFontName, automation.profile().xhtmlPasteboardType,
                                                               officeDocument, styles.atInsertion)};
    // Both kinds of paste failure reach the caller as clipboardFailed.
    const ScrivelAutomation::PasteFailures failures{ScrivelInsertionError::clipboardFailed,
                                                    ScrivelInsertionError::clipboardFailed};
    co_await automation.pasteInCustody(context, target, std::move(items), failures, scrivel_insertion::kStyledTextHold,
                                       styles);
    co_return scrivel_insertion::sentUnconfirmedResult();
}

}  // namespace qm
