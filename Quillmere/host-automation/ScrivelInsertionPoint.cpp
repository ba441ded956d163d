// Reading where a paste would land, and checking it again before every act on the host.
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelCanvasButtons.h"

namespace qm {

namespace {
// Two absent ranges count as equal; an absent one never equals a present one, not even an empty
// range at 0.
bool sameOptionalRange(const std::optional<DocumentTextRange>& a, const std::optional<DocumentTextRange>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}
}  // namespace

// Builds one snapshot of the paste or copy point, filled according to purpose: button purposes
// record a button and no text, editor purposes record text, selection and editability and no
// button. Nothing is returned when the window, the focus, or the button or editor asked for cannot
// be found. readContextMatches repeats this read with the same purpose, so like is compared with
// like.
std::optional<ScrivelAutomation::InsertionContext> ScrivelAutomation::readInsertionContext(
    int64_t pid, ScrivelAXEditorPurpose purpose) {
    const AxElement app = m_accessibility.applicationElement(pid);
    const auto window = m_accessibility.elementAttribute(app, ax::attr::FocusedWindow).optional();
    const auto focused = m_accessibility.elementAttribute(app, ax::attr::FocusedUIElement).optional();
    if (!window || !focused) return std::nullopt;

    InsertionContext context;
    context.window = *window;
    context.focusedElement = *focused;
    context.purpose = purpose;
    switch (purpose) {
    case ScrivelAXEditorPurpose::currentCursorPaste: {
        // The button is recorded even when disabled; the dispatch decides.
        auto button = ScrivelCanvasPasteSelector(m_access, m_profile.canvasLayout).button(*focused, *window, false);
        if (!button) return std::nullopt;
        context.nativePasteButton = *button;
        break;
    }
    case ScrivelAXEditorPurpose::currentSelectionCopy: {
        auto button = ScrivelCanvasCopySelector(m_access, m_profile.canvasLayout).button(*focused, *window);
        if (!button) return std::nullopt;
        context.nativeCopyButton = *button;
        break;
    }
    case ScrivelAXEditorPurpose::readSelection:
    case ScrivelAXEditorPurpose::editableInsertion: {
        ScrivelAXEditorSelector selector(m_access, ScrivelAXEditorSelector::kHostMaximumDepth,
                                         ScrivelAXEditorSelector::kHostMaximumNodes);
        auto snapshot = selector.uniqueSnapshot(*focused, *window, purpose);
        if (!snapshot) return std::nullopt;
        // From here the context holds the element the selector settled on, and sameDocument later
        // compares that one.
        context.focusedElement = snapshot->element;
        context.selectionRange = snapshot->selectionRange;
        context.document = snapshot->document;
        context.selectedText = snapshot->selectedText;
        context.selectionChannel = snapshot->selectionChannel;
        context.isEditable = snapshot->isEditable;
        break;
    }
    }
    // An attribute that cannot be read stays absent, and an absent title or URL matches only
    // another absent one.
    context.windowTitle = m_accessibility.stringAttribute(*window, ax::attr::Title).optional();
    context.documentURL = m_accessibility.stringAttribute(*window, ax::attr::Document).optional();
    return context;
}

// A lighter read than the full context: it needs a focused window but no focused element, button
// or editor.
std::optional<ScrivelAutomation::DocumentWindowAnchor> ScrivelAutomation::readDocumentWindowAnchor(int64_t pid) {
    const AxElement app = m_accessibility.applicationElement(pid);
    const auto window = m_accessibility.elementAttribute(app, ax::attr::FocusedWindow).optional();
    if (!window) return std::nullopt;
    return DocumentWindowAnchor{*window, m_accessibility.stringAttribute(*window, ax::attr::Title).optional(),
                                m_accessibility.stringAttribute(*window, ax::attr::Document).optional()};
}

// The title and URL are compared besides the window, since one window can come to show another
// document.
bool ScrivelAutomation::sameAnchor(const DocumentWindowAnchor& a, const DocumentWindowAnchor& b) {
    return m_accessibility.isSameElement(a.window, b.window) && a.title == b.title && a.documentURL == b.documentURL;
}

bool ScrivelAutomation::sameDocument(const InsertionContext& a, const InsertionContext& b) {
    return m_accessibility.isSameElement(a.window, b.window) && m_accessibility.isSameElement(a.focusedElement, b.focusedElement) && a.windowTitle == b.windowTitle && a.documentURL == b.documentURL;
}

bool ScrivelAutomation::readContextMatches(const InsertionContext& context, int64_t pid) {
    const auto fresh = readInsertionContext(pid, context.purpose);
    if (!fresh) return false;
    // A button is compared only if the capture had one. If it had, a missing button or a different
    // element is a mismatch.
    if (context.nativePasteButton && (!fresh->nativePasteButton || !m_accessibility.isSameElement(*context.nativePasteButton, *fresh->nativePasteButton)))
        return false;
    if (context.nativeCopyButton && (!fresh->nativeCopyButton || !m_accessibility.isSameElement(*context.nativeCopyButton, *fresh->nativeCopyButton)))
        return false;
    if (!sameDocument(context, *fresh)) return false;
    // QString equality is code unit by code unit: a one-character edit of the same length differs.
    return sameOptionalRange(context.selectionRange, fresh->selectionRange) && context.document == fresh->document && context.selectedText == fresh->selectedText;
}

Task<std::optional<ScrivelAutomation::InsertionContext>> ScrivelAutomation::insertionContext(
    int64_t pid, ScrivelAXEditorPurpose purpose) {
    auto read = [this, pid, purpose] { return readInsertionContext(pid, purpose); };
    auto context = co_await offRead(std::move(read));
    co_return context;
}

Task<ScrivelAutomation::DocumentWindowAnchor> ScrivelAutomation::documentWindowAnchor(int64_t pid) {
    auto read = [this, pid] { return readDocumentWindowAnchor(pid); };
    auto anchor = co_await offRead(std::move(read));
    if (!anchor) throw AutomationFailure(AutomationError::rangeUnavailable);
    co_return std::move(*anchor);
}

// The context is taken by value and copied into the closure, so the read depends on no object of
// the caller's while this coroutine is suspended.
Task<bool> ScrivelAutomation::contextMatches(InsertionContext context, int64_t pid) {
    auto read = [this, context, pid] { return readContextMatches(context, pid); };
    const bool matches = co_await offRead(std::move(read));
    co_return matches;
}

// Returns an editable context whose selection is known and, where the text was read, lies within
// it; otherwise throws rangeUnavailable.
Task<ScrivelAutomation::InsertionContext> ScrivelAutomation::requiredInsertionContext(Target target) {
    const auto context = co_await insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
    if (!context || !context->selectionRange) {
        // A document opened read-only still shows its selection; say so rather than the general text.
        const auto reading = co_await insertionContext(target.pid, ScrivelAXEditorPurpose::readSelection);
        // Read-only is claimed only when a selection was read, the snapshot is not editable and
        // the element does not accept a new selected text; other failures get the general error.
        auto readOnly = [this, reading] {
            return reading && reading->selectionRange && !reading->isEditable && !m_access.canSetSelectedText(reading->focusedElement);
        };
        const bool isReadOnly = co_await offRead(std::move(readOnly));
        if (isReadOnly) throw AutomationFailure(AutomationError::rangeUnavailable, readOnlyDocumentMessage());
        throw AutomationFailure(AutomationError::rangeUnavailable);
    }
    const DocumentTextRange r = *context->selectionRange;
    bool usable = r.location >= 0 && r.length >= 0 && r.location != int64_t(DocumentSafety::kNotFound);
    if (usable && context->document) {
        const int64_t total = context->document->size();
        // Subtracting keeps the check free of overflow. With 10 units of text, location 8 and
        // length 3 fail as 3 > 2, while a caret at 10 with length 0 passes.
        usable = r.location <= total && r.length <= total - r.location;
    }
    if (!usable) throw AutomationFailure(AutomationError::rangeUnavailable);
    co_return *context;
}

// Captures the paste point only after activation, then checks it against the window seen before,
// so a switch to another document in between is refused rather than pasted into.
Task<ScrivelAutomation::InsertionContext> ScrivelAutomation::activatedPastePoint(Target target) {
    const DocumentWindowAnchor before = co_await documentWindowAnchor(target.pid);
    co_await activate(target);

    auto context = co_await insertionContext(target.pid, ScrivelAXEditorPurpose::editableInsertion);
    // Without a readable editor the host's paste button serves; such a context carries no text or
    // selection to compare later.
    if (!context) context = co_await insertionContext(target.pid, ScrivelAXEditorPurpose::currentCursorPaste);
    // Both failed: this tries the editor once more and otherwise throws the error that fits, such
    // as the read-only message.
    if (!context) context = co_await requiredInsertionContext(target);

    const DocumentWindowAnchor after{context->window, context->windowTitle, context->documentURL};
    auto compare = [this, before, after] { return sameAnchor(before, after); };
    const bool unchanged = co_await offRead(std::move(compare));
    if (!unchanged) throw AutomationFailure(AutomationError::insertionPositionChanged);
    co_return std::move(*context);
}

// Call right before acting on the host, as a match holds only for the moment it was read. The
// checks of cancellation, target and frontmost state come first and spare the accessibility read
// when they fail.
Task<void> ScrivelAutomation::validateInsertion(InsertionContext context, Target target) {
    checkCancellation();
    if (!isUniqueLiveScrivelTarget(target) || !isFrontmost(target))
        throw AutomationFailure(AutomationError::insertionPositionChanged);
    // Results of co_await are kept in locals: g++ 12 miscompiles a co_await inside a condition.
    const bool matches = co_await contextMatches(std::move(context), target.pid);
    if (!matches) throw AutomationFailure(AutomationError::insertionPositionChanged);
}

}  // namespace qm
