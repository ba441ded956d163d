/*
 * Forwards each request to the host automation, all of them on one shared ScrivelAutomation.
 * Capture and tracked replacement keep an exception from the call and throw it again as
 * LocalEditingHostError, with the message ScrivelLocalEditingHost finds for it; the other two
 * coroutines add no conversion of their own. The two plain methods ask after a reviewed selection
 * and erase its receipt by token on that same automation.
 */
#include "app/ScrivelAIProposalHost.h"

#include "app/ScrivelLocalEditingHost.h"
#include "host-automation/ScrivelProposalReplacement.h"
#include "host-automation/ScrivelReviewedSelectionReplacement.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"

namespace qm {

// Handlers hold no co_await: the error is kept and turned into the message after them.
Task<CaptureResult> ScrivelAIProposalHost::captureFormattedSelection() {
    std::exception_ptr error;
    try {
        // A failed formatted copy ends in the throw below;
        // ScrivelLocalEditingHost::captureSelection starts with the same call but tries again with
        // the first flag false on copyFailed.
        co_return co_await captureSelectionImplementation(*m_automation, true, false, true);
    } catch (...) {
        error = std::current_exception();
    }
    throw LocalEditingHostError(ScrivelLocalEditingHost::messageOf(error));
}

Task<ScrivelWriteResult> ScrivelAIProposalHost::replaceTrackedText(QString expected,
                                                                   std::optional<DocumentTextRange> preferredRange,
                                                                   QString replacementText,
                                                                   std::vector<StoredPasteboardItem> pasteboardItems,
                                                                   std::optional<QUuid> expectedDocumentToken) {
    std::exception_ptr error;
    try {
        // The arguments arrive by value, so the coroutine frame owns them across a suspension and
        // can move them on. Awaiting inside the try is what brings the callee's exception to this
        // handler.
        co_return co_await replaceTrackedTextThrowing(*m_automation, std::move(expected), preferredRange,
                                                      std::move(replacementText), std::move(pasteboardItems),
                                                      expectedDocumentToken);
    } catch (...) {
        error = std::current_exception();
    }
    throw LocalEditingHostError(ScrivelLocalEditingHost::messageOf(error));
}

Task<ScrivelWriteResult> ScrivelAIProposalHost::applyToReviewedCurrentSelection(
    QUuid token, QString expected, QString replacement, std::vector<StoredPasteboardItem> pasteboardItems,
    bool isLocalEditing) {
    // The qm:: prefix is needed: inside the class the bare name finds this member, which hides the
    // free function.
    co_return co_await qm::applyToReviewedCurrentSelection(*m_automation, token, std::move(expected),
                                                           std::move(replacement), std::move(pasteboardItems),
                                                           isLocalEditing);
}

Task<ScrivelWriteResult> ScrivelAIProposalHost::replaceImmediatelyPrecedingProposal(
    QString expected, QString replacement, std::vector<StoredPasteboardItem> pasteboardItems) {
    co_return co_await qm::replaceImmediatelyPrecedingProposal(*m_automation, std::move(expected), std::move(replacement),
                                                               std::move(pasteboardItems));
}

bool ScrivelAIProposalHost::hasCurrentSelectionReview(const QUuid& token) const {
    return m_automation->hasCurrentSelectionReview(token);
}

void ScrivelAIProposalHost::removeCurrentSelectionReceipt(const QUuid& token) {
    m_automation->currentSelectionReceipts.erase(token);
}

}  // namespace qm
