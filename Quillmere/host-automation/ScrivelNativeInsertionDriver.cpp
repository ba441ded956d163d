/*
 * Performs the host side of an insertion by passing each step to the shared ScrivelAutomation.
 * capture reads the target and the insertion context into one ScrivelCapturedInsertion, and
 * activate, validate and paste work from that record instead of looking the host up afresh.
 * beginOperation and endOperation bracket the work by holding the operation object in m_operation.
 */
#include "host-automation/ScrivelNativeInsertionDriver.h"

#include "host-automation/HostName.h"

namespace qm {

Task<void> ScrivelNativeInsertionDriver::beginOperation() {
    m_operation.emplace(m_automation.beginOperation());
    co_return;
}

void ScrivelNativeInsertionDriver::endOperation() { m_operation.reset(); }

Task<ScrivelInsertionCapture<ScrivelCapturedInsertion>> ScrivelNativeInsertionDriver::capture() {
    ScrivelAutomation& automation = m_automation;
    const ScrivelAutomation::Target target = automation.trustedScrivelTarget();
    // Read before activation, since activating may bring another window forward; the comparison
    // below catches that.
    const auto anchor = co_await automation.documentWindowAnchor(target.pid);
    co_await automation.activate(target);
    const ScrivelAutomation::InsertionContext context = co_await automation.requiredInsertionContext(target);
    const ScrivelAutomation::DocumentWindowAnchor seen{context.window, context.windowTitle, context.documentURL};
    auto compare = [&automation, anchor, seen] { return automation.sameAnchor(anchor, seen); };
    const bool sameWindow = co_await automation.offRead(std::move(compare));
    if (!sameWindow) throw AutomationFailure(AutomationError::insertionPositionChanged);
    co_await automation.validateInsertion(context, target);

    ScrivelInsertionCapture<ScrivelCapturedInsertion> captured;
    captured.context = {target, context};
    captured.document = context.document;
    captured.range = context.selectionRange;
    // A read-only point is recorded, not refused here; validate throws for it.
    captured.isEditable = context.isEditable;
    captured.documentSummary = context.windowTitle && !context.windowTitle->isEmpty()
                                   ? *context.windowTitle
                                   : QStringLiteral("%1 문서").arg(hostName());
    captured.selectionSummary = context.selectionRange && context.selectionRange->length == 0
                                    ? QStringLiteral("현재 커서 위치에 삽입")
                                    : QStringLiteral("검토한 선택 영역을 인용문으로 교체");
    co_return captured;
}

Task<void> ScrivelNativeInsertionDriver::activate(const ScrivelCapturedInsertion& captured) {
    co_await m_automation.activate(captured.target);
}

Task<void> ScrivelNativeInsertionDriver::validate(const ScrivelCapturedInsertion& captured) {
    // The check against the host comes first, so its failure takes precedence over
    // unavailableContext.
    co_await m_automation.validateInsertion(captured.context, captured.target);
    if (!captured.context.isEditable || !captured.context.document)
        throw ScrivelInsertionFailure(ScrivelInsertionError::unavailableContext);
}

ScrivelInstalledClipboard ScrivelNativeInsertionDriver::install(const std::vector<StoredPasteboardItem>& items) {
    return m_automation.installStoredItems(items);
}

void ScrivelNativeInsertionDriver::paste(const ScrivelCapturedInsertion& captured) {
    // postKey throws unless the target is still live and frontmost, and notes the pasteboard's
    // read count, where there is one, for settleAfterPaste.
    m_automation.postKey(key_codes::v, modifier_flags::command, captured.target);
}

// Returns at once when no paste key is pending.
Task<void> ScrivelNativeInsertionDriver::settleAfterPaste() { co_await m_automation.awaitPasteTaken(); }

}  // namespace qm
