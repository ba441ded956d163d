/*
 * Writes over a selection that an earlier capture recorded under a token in the automation's
 * receipts. The user's clipboard is saved, the selection is copied again and compared, and only
 * then are the result's items installed and the paste key posted. Each later step relies on the
 * input stamp and clipboard count left by the one before. A paste that isn't local editing leaves
 * a preceding proposal receipt, which is what a later proposal replacement needs. Problems are
 * thrown inside and become failed results in the public function.
 */
#include "host-automation/ScrivelReviewedSelectionReplacement.h"

#include "host-automation/HostName.h"

#include "host-automation/PasteboardSnapshot.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelGuardedCopy.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

using Refusal = ScrivelCurrentSelectionReplacementError;

[[noreturn]] void refuse(Refusal error) { throw ScrivelCurrentSelectionReplacementFailure(error); }

ScrivelWriteResult reviewedWriteFailed(const QString& message) { return {ScrivelWriteState::failed, message, std::nullopt}; }

Task<ScrivelWriteResult> applyReviewed(ScrivelAutomation& automation, QUuid token, QString expected,
                                       std::vector<StoredPasteboardItem> pasteboardItems, QString replacement,
                                       bool isLocalEditing, CancellationToken task) {
    // Runs before the gate is taken, so a mismatch stops the call with neither host nor clipboard
    // touched.
    RichPasteboardPayload::of(pasteboardItems).validateExactText(replacement);
    auto operation = automation.beginOperation(task);  // the gate is let go on every exit
    try {
        automation.trustedScrivelTarget();
    } catch (const AutomationFailure& failure) {
        if (failure.error() != AutomationError::noScrivel) throw;  // the host is the receipt's
    }
    const auto found = automation.currentSelectionReceipts.find(token);
    // The token alone isn't enough: the caller's text must be the one recorded with it, and the
    // host must still be the unique live one.
    if (found == automation.currentSelectionReceipts.end() || found->second.text != expected ||
        !automation.isUniqueLiveScrivelTarget(found->second.target))
        throw AutomationFailure(AutomationError::documentChanged);
    // A copy, since the map entry is erased below and may be cleared during a suspension. The
    // target and context references point into this copy.
    const ScrivelAutomation::CurrentSelectionReceipt receipt = found->second;
    const auto& target = receipt.target;
    const auto& context = receipt.context;

    co_await automation.activate(target);
    co_await automation.validateInsertion(context, target);
    if (expected.isEmpty()) refuse(Refusal::emptyOriginal);
    // For local editing an empty result is valid and means deleting the selection.
    if (replacement.isEmpty() && !isLocalEditing) refuse(Refusal::emptyReplacement);

    automation.checkCancellation();
    // The user's items, taken before the check copy: what goes back at the end, on every path,
    // while the pasteboard holds only the host's copy or our items.
    Pasteboard& board = automation.pasteboard();
    const PasteboardSnapshot user = PasteboardSnapshot::capture(board);
    // The copy validates the context again before it writes anything.
    const NativeSelectedText copy = co_await copyNativeSelectedText(automation, context, target, true);
    // Failures are gathered here and the later checks skipped, so that a single exit puts the
    // user's items back.
    std::exception_ptr failure;
    try {
        automation.checkCancellation();
        // Compared exactly: one extra space in the copy is enough to refuse. The replacement of a
        // proposal is looser and ignores whitespace.
        if (copy.copiedText != expected) refuse(Refusal::selectedTextChanged);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        try {
            co_await automation.validateInsertion(context, target);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) {
        try {
            // Read after the validation, which suspends, so input or a copy made during it is
            // caught too.
            if (nativeSelectionInputStamp(automation) != copy.inputStamp)
                throw AutomationFailure(AutomationError::insertionPositionChanged);
            if (board.changeCount() != copy.copiedChangeCount) refuse(Refusal::clipboardOwnershipLost);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The count names the content that may be replaced. If somebody copied in between, the
        // count has moved on and the newer content stays.
        automation.restoreIfOwned(user, copy.copiedChangeCount);
        std::rethrow_exception(failure);
    }

    // Read before installing, because the items are built with these styles. A failure still goes
    // back by the copy's count, as nothing of ours is on the clipboard yet.
    OdfClipboardDocument::HostStyles styles;
    try {
        styles = co_await automation.hostParagraphStyles(context);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        automation.restoreIfOwned(user, copy.copiedChangeCount);
        std::rethrow_exception(failure);
    }
    const ScrivelInstalledClipboard installed = automation.installStoredItems(pasteboardItems, true, styles);
    // From here on the clipboard holds our items, so restoring goes by this count and no longer by
    // the copy's.
    const int64_t ours = board.changeCount();
    std::optional<AxElement> before;
    // Has to be read before the paste changes the paragraphs; joinPastedRemainder needs it
    // afterwards.
    if (installed.joinsRemainder) before = co_await automation.paragraphBefore(context);
    try {
        co_await automation.validateInsertion(context, target);
        // Repeated because reading styles and validating suspended again. Nothing suspends between
        // this check and the key press.
        if (nativeSelectionInputStamp(automation) != copy.inputStamp)
            throw AutomationFailure(AutomationError::insertionPositionChanged);
        if (!installed.isOwned()) refuse(Refusal::clipboardOwnershipLost);
        automation.checkCancellation();
        // Erasing spends the token, so it comes last before the key: an earlier refusal keeps the
        // receipt. Zero erased means the entry went away during a suspension, and the write is
        // refused.
        if (automation.currentSelectionReceipts.erase(token) == 0) throw AutomationFailure(AutomationError::documentChanged);
        // Only local editing with an empty result deletes; every other case pastes. An empty
        // result without local editing was refused above.
        if (!isLocalEditing || !replacement.isEmpty()) {
            automation.postKey(key_codes::v, modifier_flags::command, target);
            if (!isLocalEditing) {
                const ScrivelAutomation::DocumentWindowAnchor anchor{context.window, context.windowTitle,
                                                                     context.documentURL};
                // Set after the key was posted, so a failing key press leaves no receipt for a
                // proposal that never went out. The replacement becomes the text that a later call
                // must present as expected.
                automation.precedingProposalReceipt =
                    ScrivelAutomation::PrecedingProposalReceipt{target, context, {anchor, replacement}};
            }
        } else {
            automation.postKey(key_codes::deleteKey, 0, target);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        automation.restoreIfOwned(user, ours);
        std::rethrow_exception(failure);
    }
    // A deletion pasted nothing, so there is no remainder to join.
    if (installed.joinsRemainder && (!isLocalEditing || !replacement.isEmpty())) {
        try {
            // The paste has already been sent, so a failure here must not turn the result into a
            // failed one. It is dropped, and the hold and restore below still run.
            co_await automation.joinPastedRemainder(context, before, target);
        } catch (...) {
        }
    }
    // Gives the host time to read our items before the user's come back.
    co_await automation.postDispatchHold(scrivel_reviewed::kHold);
    automation.restoreIfOwned(user, ours);
    co_return ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, scrivel_reviewed::sentMessage(), std::nullopt};
}

}  // namespace

QString scrivel_reviewed::sentMessage() {
    return QStringLiteral("현재 선택한 원문에 수정 결과를 보냈습니다. %1에서 결과를 확인해 주세요. "
                          "되돌리기는 %1의 실행 취소를 사용하세요.")
        .arg(hostName());
}

// Rethrows to find the type; errors other than these refusals get the general insertion message.
QString scrivel_reviewed::failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ScrivelCurrentSelectionReplacementFailure& e) {
        switch (e.error()) {
        case Refusal::selectedTextChanged:
            return QStringLiteral("현재 선택한 글이 가져온 원문과 다릅니다. 같은 문서에서 원문을 다시 선택한 뒤 적용해 주세요.");
        case Refusal::clipboardOwnershipLost:
            return QStringLiteral("중간에 다른 내용이 복사되어 적용을 중단했습니다. 원문을 선택한 뒤 다시 적용해 주세요.");
        case Refusal::emptyOriginal:
            return QStringLiteral("가져온 원문이 비어 있어 적용을 중단했습니다. 원문을 선택한 뒤 다시 가져와 주세요.");
        case Refusal::emptyReplacement:
            return QStringLiteral("적용할 결과가 비어 있어 적용을 중단했습니다. 결과를 확인한 뒤 다시 적용해 주세요.");
        }
    } catch (...) {
    }
    return insertionFailureMessage(error);
}

Task<ScrivelWriteResult> applyToReviewedCurrentSelection(ScrivelAutomation& automation, QUuid token, QString expected,
                                                         QString replacement,
                                                         std::vector<StoredPasteboardItem> pasteboardItems,
                                                         bool isLocalEditing, CancellationToken task) {
    // Kept outside the try so that the failed result is built after the handler has ended.
    std::exception_ptr error;
    try {
        co_return co_await applyReviewed(automation, token, std::move(expected), std::move(pasteboardItems),
                                         std::move(replacement), isLocalEditing, std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    co_return reviewedWriteFailed(scrivel_reviewed::failureMessage(error));
}

}  // namespace qm
