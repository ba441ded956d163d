#include "host-automation/ScrivelSelectionCapture.h"

#include "host-automation/HostName.h"

#include "host-automation/PasteboardSnapshot.h"
#include "host-automation/ScrivelGuardedCopy.h"

namespace qm {

QString scrivel_capture::accessibilityMethod() { return QStringLiteral("접근성 API로 선택 영역을 가져왔습니다."); }
QString scrivel_capture::copyMethod() { return QStringLiteral("클립보드 복사 방식으로 선택 영역을 가져왔습니다."); }
QString scrivel_capture::nonTextMethod() { return QStringLiteral("클립보드에서 표·그림·서식 영역을 가져왔습니다."); }
QString scrivel_capture::reviewMethod() { return QStringLiteral("%1에서 현재 선택한 원문을 복사해 가져왔습니다.").arg(hostName()); }

namespace {

using Context = ScrivelAutomation::InsertionContext;
using Target = ScrivelAutomation::Target;

// A failure worded as the reading it stopped, not as a write the user did not ask for.
AutomationFailure capturing(AutomationError error) {
    switch (error) {
    case AutomationError::rangeUnavailable:
        return AutomationFailure(error, QStringLiteral("현재 %1 문서에서 선택 영역을 읽을 수 없어 가져오기를 중단했습니다. %1 문서를 클릭해 가져올 내용을 다시 선택한 뒤 다시 실행해 주세요.").arg(hostName()));
    case AutomationError::documentChanged:
    case AutomationError::insertionPositionChanged:
        return AutomationFailure(error, QStringLiteral("선택 영역을 읽는 동안 %1 문서나 선택 위치가 바뀌어 가져오기를 중단했습니다. 가져올 내용을 다시 선택한 뒤 다시 실행해 주세요.").arg(hostName()));
    default:
        return AutomationFailure(error);
    }
}

// A selection over several paragraphs: accessibility shows only the focused paragraph's part of
// it (its end, its start when it was made backwards, or, after Select All, whichever paragraph
// the caret last stood in), the host's copy all of it, in the host's own document. Before it is
// written over, a second copy must show the same text.
bool spansParagraphs(const std::optional<QString>& shown, const QString& copied, const PasteboardSnapshot& copy,
                     const ScrivelHostProfile& profile) {
    if (!copied.contains(u'\n')) return false;
    bool native = false;
    for (const PasteboardItem& item : copy.items)
        for (const auto& [type, bytes] : item) native = native || (profile.isNativePasteboardType(type) && !bytes.isEmpty());
    if (!native) return false;
    const QString part = shown.value_or(QString());
    if (part.isEmpty()) return true;
    for (const QStringView line : QStringView(copied).split(u'\n'))
        if (line.endsWith(part) || line.startsWith(part)) return true;
    return false;
}

// Such a selection is written back over the current selection once a second copy shows it
// unchanged, as a selection on a canvas is: its receipt keeps the copy's text.
CaptureResult reviewedCapture(ScrivelAutomation& automation, const Context& context, const Target& target,
                              const QString& copied, const PasteboardSnapshot& copy) {
    const QUuid token = QUuid::createUuid();
    automation.currentSelectionReceipts.clear();
    automation.currentSelectionReceipts.emplace(token, ScrivelAutomation::CurrentSelectionReceipt{target, context, copied});
    CaptureResult result;
    result.text = copied;
    result.method = scrivel_capture::reviewMethod();
    result.pasteboardItems = copy.storedItems();
    result.currentSelectionToken = token;
    return result;
}

// The capture's own copy: the user's items in custody, up to three attempts. Each attempt
// waits for the host's copy to arrive (the change count moved off our sentinel and content
// there again), within a limit; a copy that comes late is still taken at the next attempt,
// and a host that only emptied the pasteboard is asked again.
Task<CaptureResult> copyCapture(ScrivelAutomation& automation, Context context, Target target, bool allowNonText,
                                bool allowsReview) {
    Pasteboard& board = automation.pasteboard();
    const PasteboardSnapshot user = PasteboardSnapshot::capture(board);
    const QString sentinel = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only from the second attempt on is the pasteboard ours (the last attempt's sentinel).
    std::optional<int64_t> lastCount;
    auto putBackIf = [&](std::optional<int64_t> owned) {
        if (owned) automation.restoreIfOwned(user, *owned);
    };

    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            co_await automation.activate(target);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            putBackIf(lastCount);
            std::rethrow_exception(failure);
        }
        const bool unchanged = co_await automation.contextMatches(context, target.pid);
        if (!unchanged) {
            putBackIf(lastCount);
            throw capturing(AutomationError::documentChanged);
        }

        // The last attempt's copy arrived after its wait: it is read as this attempt's.
        const bool lateCopy = lastCount && board.changeCount() != *lastCount && !board.isEmpty();
        int64_t sentinelCount = lastCount.value_or(0);
        if (!lateCopy) {
            const int64_t cleared = board.clearContents();
            if (!board.writeItems({PasteboardItem{{pasteboard_types::plainText, sentinel.toUtf8()}}})) {
                if (board.changeCount() == cleared) user.restore(board);
                throw AutomationFailure(AutomationError::copyFailed);
            }
            sentinelCount = board.changeCount();
            try {
                automation.postKey(key_codes::c, modifier_flags::command, target);
                co_await awaitHostCopy(automation, sentinelCount, scrivel_capture::copyWait(attempt),
                                       scrivel_capture::kCopyPoll);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                automation.restoreIfOwned(user, sentinelCount);
                std::rethrow_exception(failure);
            }
        }

        const bool stillThere = co_await automation.contextMatches(context, target.pid);
        if (!automation.isFrontmostTarget(target) || !stillThere) {
            automation.restoreIfOwned(user, sentinelCount);
            throw capturing(AutomationError::documentChanged);
        }
        const PasteboardSnapshot copy = PasteboardSnapshot::capture(board);
        const std::optional<QString> copied = board.string();

        if (copied && *copied != sentinel && !copied->isEmpty()) {
            if (allowsReview && context.selectedText != copied &&
                spansParagraphs(context.selectedText, *copied, copy, automation.profile())) {
                if (!automation.isUniqueLiveScrivelTarget(target)) {
                    automation.restoreIfOwned(user, board.changeCount());
                    throw capturing(AutomationError::documentChanged);
                }
                CaptureResult result = reviewedCapture(automation, context, target, *copied, copy);
                automation.restoreIfOwned(user, board.changeCount());
                co_return result;
            }
            const bool readable = context.selectedText && !context.selectedText->isEmpty();
            if (readable && *context.selectedText != *copied) {
                automation.restoreIfOwned(user, sentinelCount);
                throw AutomationFailure(AutomationError::copyFailed);
            }
            // The copy is the program's to undo only when accessibility showed the same text;
            // otherwise the host's copy stays where the user can see what was read.
            const int64_t owned = readable ? board.changeCount() : sentinelCount;
            if (!automation.isUniqueLiveScrivelTarget(target)) {
                automation.restoreIfOwned(user, owned);
                throw capturing(AutomationError::documentChanged);
            }
            CaptureResult result;
            result.text = *copied;
            result.method = scrivel_capture::copyMethod();
            result.pasteboardItems = copy.storedItems();
            result.selectionRange = context.selectionRange;
            result.documentToken = automation.registerTrackedDocument(target, context, result.text);
            automation.restoreIfOwned(user, owned);
            co_return result;
        }
        if (allowNonText && board.changeCount() != sentinelCount) {
            bool nonText = false;
            for (const PasteboardItem& item : copy.items)
                for (const auto& [type, bytes] : item)
                    if (type != pasteboard_types::plainText) nonText = true;
            if (nonText) {
                if (!automation.isUniqueLiveScrivelTarget(target)) throw capturing(AutomationError::documentChanged);
                CaptureResult result;
                result.method = scrivel_capture::nonTextMethod();
                result.pasteboardItems = copy.storedItems();
                result.selectionRange = context.selectionRange;
                automation.restoreIfOwned(user, sentinelCount);
                co_return result;
            }
        }
        // Content that is not the selection's copy is someone else's: left alone.
        if (lateCopy) throw AutomationFailure(AutomationError::copyFailed);
        if (attempt == scrivel_capture::kCopyAttempts) {
            automation.restoreIfOwned(user, sentinelCount);
            throw AutomationFailure(AutomationError::copyFailed);
        }
        lastCount = sentinelCount;
    }
}

}  // namespace

Task<CaptureResult> captureSelectionImplementation(ScrivelAutomation& automation, bool preserveFormatting,
                                                   bool allowNonText, bool allowsCurrentSelectionReview,
                                                   std::optional<int64_t> expectedCompatibilityPID,
                                                   std::optional<ScrivelAutomation::DocumentWindowAnchor>
                                                       expectedCompatibilityAnchor,
                                                   CancellationToken task) {
    auto operation = automation.beginOperation(task);  // the gate is let go on every exit
    const auto target = automation.trustedScrivelTarget();
    if (expectedCompatibilityPID && *expectedCompatibilityPID != target.pid)
        throw capturing(AutomationError::documentChanged);

    const auto anchor = co_await automation.documentWindowAnchor(target.pid);
    if (expectedCompatibilityAnchor) {
        auto compare = [&automation, anchor, expected = *expectedCompatibilityAnchor] {
            return automation.sameAnchor(anchor, expected);
        };
        const bool same = co_await automation.offRead(std::move(compare));
        if (!same) throw capturing(AutomationError::documentChanged);
    }
    co_await automation.activate(target);

    auto context = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::readSelection);
    if (!context && allowsCurrentSelectionReview) {
        context = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::currentSelectionCopy);
        if (!context) {
            // The canvas without a selection: its copy button is off.
            const auto cursor = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::currentCursorPaste);
            if (cursor) throw AutomationFailure(AutomationError::noSelection);
        }
    }
    if (!context) throw capturing(AutomationError::rangeUnavailable);

    const ScrivelAutomation::DocumentWindowAnchor seen{context->window, context->windowTitle, context->documentURL};
    auto compare = [&automation, anchor, seen] { return automation.sameAnchor(anchor, seen); };
    const bool sameWindow = co_await automation.offRead(std::move(compare));
    if (!sameWindow) throw capturing(AutomationError::insertionPositionChanged);

    if (context->purpose == ScrivelAXEditorPurpose::currentSelectionCopy) {
        const NativeSelectedText copy = co_await copyNativeSelectedText(automation, *context, target, true);
        const QUuid token = QUuid::createUuid();
        automation.currentSelectionReceipts.clear();
        automation.currentSelectionReceipts.emplace(token, ScrivelAutomation::CurrentSelectionReceipt{target, *context, copy.copiedText});
        CaptureResult result;
        result.text = copy.copiedText;
        result.method = scrivel_capture::reviewMethod();
        result.pasteboardItems = copy.copiedItems;
        result.currentSelectionToken = token;
        co_return result;
    }

    const bool readable = context->selectedText && !context->selectedText->isEmpty();
    if (readable && !preserveFormatting) {
        if (!automation.isUniqueLiveScrivelTarget(target)) throw capturing(AutomationError::documentChanged);
        const bool unchanged = co_await automation.contextMatches(*context, target.pid);
        if (!unchanged) throw capturing(AutomationError::documentChanged);
        CaptureResult result;
        result.text = *context->selectedText;
        result.method = scrivel_capture::accessibilityMethod();
        result.selectionRange = context->selectionRange;
        result.documentToken = automation.registerTrackedDocument(target, *context, result.text);
        co_return result;
    }
    CaptureResult result = co_await copyCapture(automation, *context, target, allowNonText, allowsCurrentSelectionReview);
    co_return result;
}

}  // namespace qm
