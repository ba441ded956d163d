#include "host-automation/ScrivelStyledTextInsertion.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelLineSpacingReader.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

namespace qm {

ScrivelWriteResult scrivel_insertion::sentUnconfirmedResult() {
    return {ScrivelWriteState::sentUnconfirmed, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt};
}

Task<ScrivelWriteResult> applyThrowing(ScrivelAutomation& automation, AttributedText text,
                                       std::optional<QString> scwFontName, bool followsDocumentLineSpacing,
                                       CancellationToken task) {
    auto operation = automation.beginOperation(task);   // the gate is let go on every exit
    const auto target = automation.trustedScrivelTarget();
    const auto context = co_await automation.activatedPastePoint(target);

    if (followsDocumentLineSpacing) {
        co_await automation.activate(target);
        co_await automation.validateInsertion(context, target);
        // The toolbar walk makes hundreds of host calls: off the main thread.
        Accessibility& accessibility = automation.accessibility();
        const int64_t pid = target.pid;
        auto read = [&accessibility, pid] { return ScrivelLineSpacingReader::currentPercent(accessibility, pid); };
        const std::optional<double> percent = co_await automation.offRead(std::move(read));
        if (!percent) throw AutomationFailure(AutomationError::lineSpacingUnavailable);
        automation.checkCancellation();
        text = ScrivelRichTextWriter::applyingLineSpacingPercent(*percent, text);
    }

    co_await automation.activate(target);
    co_await automation.validateInsertion(context, target);

    std::vector<PasteboardItem> items{
        attributedPasteboardItem(text, scwFontName, automation.profile().xhtmlPasteboardType)};
    const ScrivelAutomation::PasteFailures failures{ScrivelInsertionError::clipboardFailed,
                                                    ScrivelInsertionError::clipboardFailed};
    co_await automation.pasteInCustody(context, target, std::move(items), failures, scrivel_insertion::kStyledTextHold);
    co_return scrivel_insertion::sentUnconfirmedResult();
}

}  // namespace qm
