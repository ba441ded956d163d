#include "host-automation/ScrivelReviewedSelectionReplacement.h"

#include "host-automation/ScrivelAutomation.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

ScrivelWriteResult failed(const QString& message) { return {ScrivelWriteState::failed, message, std::nullopt}; }

// The user's message of whatever stopped the operation.
QString messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AutomationFailure& e) {
        return e.message();
    } catch (const ScrivelInsertionFailure& e) {
        return e.message();
    } catch (const RichPasteboardPayload::DecodeError& e) {
        return e.message();
    } catch (const OperationCancelled&) {
        return OperationCancelled::message();
    } catch (...) {
        return localizedDescription(AutomationError::copyFailed);
    }
}

Task<ScrivelWriteResult> applyReviewed(ScrivelAutomation& automation, QUuid token, QString expected,
                                       std::vector<StoredPasteboardItem> pasteboardItems, QString replacement,
                                       CancellationToken task) {
    std::vector<PasteboardItemData> data;
    for (const StoredPasteboardItem& item : pasteboardItems) {
        PasteboardItemData d;
        for (const auto& [type, bytes] : item.dataByType) d.insert(type, bytes);
        data.push_back(std::move(d));
    }
    RichPasteboardPayload{std::move(data)}.validateExactText(replacement);
    auto operation = automation.beginOperation(task);
    try {
        automation.trustedScrivelTarget();
    } catch (const AutomationFailure& failure) {
        if (failure.error() != AutomationError::noScrivel) throw;
    }
    const auto receipt = automation.currentSelectionReceipts.find(token);
    if (receipt == automation.currentSelectionReceipts.end() || receipt->second.text != expected ||
        !automation.isUniqueLiveScrivelTarget(receipt->second.target))
        throw AutomationFailure(AutomationError::documentChanged);
    const ScrivelAutomation::CurrentSelectionReceipt reviewed = receipt->second;
    co_await automation.activate(reviewed.target);
    co_await automation.validateInsertion(reviewed.context, reviewed.target);
    // Without the re-copy the selection cannot be shown to be the reviewed one.
    throw AutomationFailure(AutomationError::copyFailed);
}

}  // namespace

Task<ScrivelWriteResult> applyToReviewedCurrentSelection(ScrivelAutomation& automation, QUuid token, QString expected,
                                                         QString replacement,
                                                         std::vector<StoredPasteboardItem> pasteboardItems,
                                                         bool isLocalEditing, CancellationToken task) {
    std::exception_ptr error;
    try {
        co_return co_await applyReviewed(automation, token, std::move(expected), std::move(pasteboardItems),
                                         std::move(replacement), std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    co_return failed(messageOf(error));
}

}  // namespace qm
