/*
 * Runs one replacement as a chain of checks around two clipboard steps: a copy that proves what is
 * selected, then a paste over it. The automation's preceding proposal receipt names the host,
 * window and text, and is spent just before the paste key is posted. Because other input can
 * arrive during any suspension, window, input stamp and clipboard count are checked again after
 * the waits. Inside the class problems are thrown; the public function turns them into a failed
 * result with a message for the user.
 */
#include "host-automation/ScrivelProposalReplacement.h"

#include "host-automation/HostName.h"

#include "foundation/Text.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelCurrentSelectionReplacementError.h"
#include "host-automation/ScrivelGuardedCopy.h"
#include "host-automation/ScrivelSelectionTextPolicy.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

namespace {

using Refusal = ScrivelCurrentSelectionReplacementError;
using Context = ScrivelAutomation::InsertionContext;

// A refusal with its own text, before anything is touched.
struct Guard {
    // Not a standard exception, so failureMessage needs a handler of its own for it.
    QString message;
};

ScrivelWriteResult failed(const QString& message) { return {ScrivelWriteState::failed, message, std::nullopt}; }

QString unsafeMessage() {
    return QStringLiteral("최근 AI 제안을 안전하게 확인할 수 없습니다. 앱에 보관한 결과를 복사해 사용해 주세요.");
}
QString tooLongMessage() {
    return QStringLiteral("최근 AI 제안이 너무 길어 자동으로 선택할 수 없습니다. %1에서 제안 전체를 선택한 뒤 다시 실행해 주세요.").arg(hostName());
}

class ProposalReplacement {
public:
    // The automation is held by reference and must outlive the run.
    ProposalReplacement(ScrivelAutomation& automation, QString expected) : a(automation), m_expected(std::move(expected)) {}

    Task<ScrivelWriteResult> run(QString replacement, std::vector<StoredPasteboardItem> items, CancellationToken task) {
        auto operation = a.beginOperation(task);  // the gate is let go on every exit
        try {
            a.trustedScrivelTarget();
        } catch (const AutomationFailure& failure) {
            if (failure.error() != AutomationError::noScrivel) throw;  // the host is the receipt's
        }
        // Without a receipt there is nothing to replace, and a host that isn't the unique live one
        // could send the keys to another document.
        if (!a.precedingProposalReceipt || !a.isUniqueLiveScrivelTarget(a.precedingProposalReceipt->target))
            throw AutomationFailure(AutomationError::documentChanged);
        // Copied, because the automation's own receipt is reset before the paste while the helpers
        // go on reading this one.
        receipt = *a.precedingProposalReceipt;
        const auto& target = receipt.target;
        const bool sameWindow = co_await focusedWindowIsTheProposals();
        // The caller's text must equal the text recorded at the paste exactly; whitespace is only
        // forgiven later, in the host's copy.
        if (!sameWindow || m_expected != receipt.authorization.expected)
            throw AutomationFailure(AutomationError::documentChanged);

        co_await a.activate(target);
        co_await validateOriginalDocument();

        // A selection the user already made is used as it is; only without one are keys posted to
        // make it.
        std::optional<Context> selection = co_await a.insertionContext(target.pid, ScrivelAXEditorPurpose::currentSelectionCopy);
        if (selection) {
            const bool same = co_await sameDocumentAsReceipt(selection);
            if (!same) throw AutomationFailure(AutomationError::rangeUnavailable);
        } else {
            // One key press is needed per character, not per UTF-16 unit: an emoji held as two
            // units takes a single Shift+Left. That is why this limit is apart from kTextLimit. A
            // proposal of 60,000 characters can be replaced if it is already selected, but not
            // selected by keys.
            const QStringList characters = text::graphemes(m_expected);
            if (characters.size() > scrivel_proposal::kKeySelectionLimit) throw Guard{tooLongMessage()};
            // The caret must be in the receipt's document before the first key, or the selection
            // would grow somewhere else.
            const auto caret = co_await a.insertionContext(target.pid, ScrivelAXEditorPurpose::currentCursorPaste);
            const bool same = co_await sameDocumentAsReceipt(caret);
            if (!same) throw AutomationFailure(AutomationError::rangeUnavailable);
            // Taken before the first key, so a change at any later check means input came in
            // between and the selection can't be relied on.
            const InputCounters stamp = nativeSelectionInputStamp(a);
            for (qsizetype i = 0; i < characters.size(); ++i) {
                a.postKey(key_codes::leftArrow, modifier_flags::shift, target);
                // Long selections are checked on the way. With 600 characters the checks come at i
                // = 256 and 512, after the 257th and 513th key; the rest is covered after the
                // loop.
                if (i > 0 && i % scrivel_proposal::kKeysBetweenChecks == 0) {
                    co_await a.pause(scrivel_proposal::kCheckPause);
                    co_await validateOriginalDocument();
                    if (nativeSelectionInputStamp(a) != stamp) throw AutomationFailure(AutomationError::insertionPositionChanged);
                }
            }
            // The host handles posted keys in its own time, so the selection is read only after a
            // pause.
            co_await a.pause(scrivel_proposal::kSettlePause);
            co_await validateOriginalDocument();
            if (nativeSelectionInputStamp(a) != stamp) throw AutomationFailure(AutomationError::insertionPositionChanged);
            selection = co_await a.insertionContext(target.pid, ScrivelAXEditorPurpose::currentSelectionCopy);
            const bool selected = co_await sameDocumentAsReceipt(selection);
            if (!selected) throw AutomationFailure(AutomationError::rangeUnavailable);
        }
        // Refused before the copy below, so an empty result never reaches the clipboard steps.
        if (replacement.isEmpty()) throw ScrivelCurrentSelectionReplacementFailure(Refusal::emptyReplacement);

        a.checkCancellation();
        co_await validateOriginalDocument();
        // The copy validates the selection context before it writes anything.
        const NativeSelectedText copy = co_await copyNativeSelectedText(a, *selection, target, true);
        a.checkCancellation();
        // Selecting by key count doesn't prove what was selected. Only this comparison does, so it
        // has to come before anything is written over.
        if (!matches(ScrivelSelectionTextPolicy::whitespaceInsensitive, copy.copiedText, m_expected))
            throw ScrivelCurrentSelectionReplacementFailure(Refusal::selectedTextChanged);

        co_await validateOriginalDocument();
        co_await a.validateInsertion(*selection, target);
        // The validations above suspend. A moved stamp means the selection may have changed since
        // the copy, a moved count that something else was copied.
        if (nativeSelectionInputStamp(a) != copy.inputStamp) throw AutomationFailure(AutomationError::insertionPositionChanged);
        if (a.pasteboard().changeCount() != copy.copiedChangeCount)
            throw ScrivelCurrentSelectionReplacementFailure(Refusal::clipboardOwnershipLost);

        const ScrivelInstalledClipboard installed = a.installStoredItems(items);
        // A failure between installing the items and posting the key is kept here, so that the
        // clipboard is restored before it is thrown on.
        std::exception_ptr failure;
        try {
            co_await validateOriginalDocument();
            co_await a.validateInsertion(*selection, target);
            // Checked again because the two validations just above suspended once more. From here
            // to the key press nothing suspends.
            if (nativeSelectionInputStamp(a) != copy.inputStamp)
                throw AutomationFailure(AutomationError::insertionPositionChanged);
            if (!installed.isOwned()) throw ScrivelCurrentSelectionReplacementFailure(Refusal::clipboardOwnershipLost);
            a.checkCancellation();
            // The receipt may have gone during a suspension. It is reset before the key, not
            // after, so that even a failing key press leaves nothing to allow a second
            // replacement.
            if (!a.precedingProposalReceipt) throw AutomationFailure(AutomationError::documentChanged);
            a.precedingProposalReceipt.reset();
            a.postKey(key_codes::v, modifier_flags::command, target);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            installed.restore();
            std::rethrow_exception(failure);
        }
        // The host reads the clipboard some time after the key arrives. Restoring at once could
        // make it paste the user's old content.
        co_await a.postDispatchHold(scrivel_proposal::kHold);
        installed.restore();
        co_return ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, scrivel_proposal::sentMessage(), std::nullopt};
    }

private:
    Task<bool> focusedWindowIsTheProposals() {
        // A window that can't be read counts as a different one, so the callers refuse.
        auto read = [this] {
            const auto anchor = a.readDocumentWindowAnchor(receipt.target.pid);
            return anchor && a.sameAnchor(*anchor, receipt.authorization.anchor);
        };
        const bool same = co_await a.offRead(std::move(read));
        co_return same;
    }

    // Still the proposal's host, in front, in the window it was pasted into.
    Task<void> validateOriginalDocument() {
        a.checkCancellation();
        // These checks need no suspension and come first; the window read after them does.
        if (!a.isUniqueLiveScrivelTarget(receipt.target) || !a.isFrontmostTarget(receipt.target))
            throw AutomationFailure(AutomationError::documentChanged);
        const bool same = co_await focusedWindowIsTheProposals();
        if (!same || m_expected != receipt.authorization.expected) throw AutomationFailure(AutomationError::documentChanged);
    }

    Task<bool> sameDocumentAsReceipt(std::optional<Context> context) {
        // Lets callers pass the result of insertionContext straight in: no context means not the
        // same document.
        if (!context) co_return false;
        auto compare = [this, c = *context] { return a.sameDocument(receipt.context, c); };
        const bool same = co_await a.offRead(std::move(compare));
        co_return same;
    }

    ScrivelAutomation& a;
    QString m_expected;
    // Empty until run has filled it; the helpers below run rely on that order.
    ScrivelAutomation::PrecedingProposalReceipt receipt;
};

// Rethrows the error to find its type. Whatever has no wording here falls through to the general
// insertion message.
QString failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Guard& guard) {
        return guard.message;
    } catch (const ScrivelCurrentSelectionReplacementFailure& e) {
        switch (e.error()) {
        case Refusal::selectedTextChanged:
            return QStringLiteral("선택한 글이 최근 AI 제안과 다릅니다. 원래 문서에서 제안 전체를 선택한 뒤 다시 실행해 주세요. "
                                  "AI 결과는 앱에 보관했습니다.");
        case Refusal::clipboardOwnershipLost:
            return QStringLiteral("중간에 다른 내용이 복사되어 적용을 중단했습니다. %1에서 제안 전체를 선택한 뒤 다시 실행해 주세요.").arg(hostName());
        case Refusal::emptyReplacement:
            return QStringLiteral("적용할 결과가 비어 있어 적용을 중단했습니다. 결과를 확인한 뒤 다시 실행해 주세요.");
        case Refusal::emptyOriginal:
            return unsafeMessage();
        }
    } catch (...) {
    }
    return insertionFailureMessage(error);
}

}  // namespace

QString scrivel_proposal::sentMessage() {
    return QStringLiteral("확인한 제안 부분에 수정 결과를 보냈지만 반영 여부는 확인하지 못했습니다. "
                          "중복 적용하지 말고 %1 문서에서 결과를 확인해 주세요.")
        .arg(hostName());
}

Task<ScrivelWriteResult> replaceImmediatelyPrecedingProposal(ScrivelAutomation& automation, QString expected,
                                                             QString replacement,
                                                             std::vector<StoredPasteboardItem> pasteboardItems,
                                                             CancellationToken task) {
    // An empty proposal would match nothing that could be selected. Both cases are refused before
    // the gate is taken.
    if (expected.isEmpty() || expected.size() > scrivel_proposal::kTextLimit) co_return failed(unsafeMessage());
    std::exception_ptr error;
    try {
        // Comes before the run starts, so what it throws ends as a failed result with the host
        // untouched.
        RichPasteboardPayload::of(pasteboardItems).validateExactText(replacement);
        ProposalReplacement replacing(automation, std::move(expected));
        co_return co_await replacing.run(std::move(replacement), std::move(pasteboardItems), std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    co_return failed(failureMessage(error));
}

}  // namespace qm
