#include "host-automation/ScrivelSelectionCapture.h"

namespace qm {

QString scrivel_capture::accessibilityMethod() { return QStringLiteral("접근성 API로 선택 영역을 가져왔습니다."); }

Task<CaptureResult> captureSelectionImplementation(ScrivelAutomation& automation, bool preserveFormatting,
                                                   bool allowNonText, bool allowsCurrentSelectionReview,
                                                   std::optional<int64_t> expectedCompatibilityPID,
                                                   std::optional<ScrivelAutomation::DocumentWindowAnchor>
                                                       expectedCompatibilityAnchor,
                                                   CancellationToken task) {
    auto operation = automation.beginOperation(task);   // the gate is let go on every exit
    const auto target = automation.trustedScrivelTarget();
    if (expectedCompatibilityPID && *expectedCompatibilityPID != target.pid)
        throw AutomationFailure(AutomationError::documentChanged);

    const auto anchor = co_await automation.documentWindowAnchor(target.pid);
    if (expectedCompatibilityAnchor) {
        auto compare = [&automation, anchor, expected = *expectedCompatibilityAnchor] {
            return automation.sameAnchor(anchor, expected);
        };
        const bool same = co_await automation.offRead(std::move(compare));
        if (!same) throw AutomationFailure(AutomationError::documentChanged);
    }
    co_await automation.activate(target);

    auto context = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::readSelection);
    if (!context) {
        // A selection on the document canvas can only be read by a review copy, which is not
        // built yet; the canvas without a selection is reported as such.
        if (allowsCurrentSelectionReview) {
            const auto cursor = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::currentCursorPaste);
            if (cursor) throw AutomationFailure(AutomationError::noSelection);
        }
        throw AutomationFailure(AutomationError::rangeUnavailable);
    }

    const ScrivelAutomation::DocumentWindowAnchor seen{context->window, context->windowTitle, context->documentURL};
    auto compare = [&automation, anchor, seen] { return automation.sameAnchor(anchor, seen); };
    const bool sameWindow = co_await automation.offRead(std::move(compare));
    if (!sameWindow) throw AutomationFailure(AutomationError::insertionPositionChanged);

    const bool readable = context->selectedText && !context->selectedText->isEmpty();
    if (!readable) throw AutomationFailure(AutomationError::noSelection);
    // Formatting and non-text content come only with a copy.
    if (preserveFormatting) throw AutomationFailure(AutomationError::copyFailed);

    if (!automation.isUniqueLiveScrivelTarget(target)) throw AutomationFailure(AutomationError::documentChanged);
    const bool unchanged = co_await automation.contextMatches(*context, target.pid);
    if (!unchanged) throw AutomationFailure(AutomationError::documentChanged);

    CaptureResult result;
    result.text = *context->selectedText;
    result.method = scrivel_capture::accessibilityMethod();
    result.selectionRange = context->selectionRange;
    result.documentToken = automation.registerTrackedDocument(target, *context, result.text);
    co_return result;
}

}  // namespace qm
