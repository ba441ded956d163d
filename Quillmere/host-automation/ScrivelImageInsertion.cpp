/*
 * Sends one picture file to the host as a paste: it claims the operation, activates the host and
 * captures the paste point, builds the pasteboard item, then pastes. The result says sent but
 * unconfirmed, since nothing here reads the document back.
 */
#include "host-automation/ScrivelImageInsertion.h"

#include "host-automation/HymnImagePasteboardPayload.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelStyledTextInsertion.h"

namespace qm {

Task<ScrivelWriteResult> applyImageThrowing(ScrivelAutomation& automation, QString path, CancellationToken task) {
    auto operation = automation.beginOperation(task);
    const auto target = automation.trustedScrivelTarget();
    const auto context = co_await automation.activatedPastePoint(target);  // the one activation

    const HymnImagePasteboardPayload payload(path, HymnImagePasteboardPayload::kDisplayWidth);
    std::vector<PasteboardItem> items{payload.makePasteboardItem()};

    // Building the payload comes after the capture, so the paste point is checked again before the
    // paste.
    co_await automation.validateInsertion(context, target);
    const ScrivelAutomation::PasteFailures failures{AutomationError::imageFailed, AutomationError::copyFailed};
    co_await automation.pasteInCustody(context, target, std::move(items), failures, scrivel_insertion::kImageHold);
    co_return scrivel_insertion::sentUnconfirmedResult();
}

}  // namespace qm
