// Selections that only a copy can read: the guarded copy, the capture's copy and review
// paths, the write over the reviewed selection, and the replacement of the proposal just
// pasted, on a scripted host canvas whose copy key copies its selection.
#include "FakeHost.h"
#include "foundation/Text.h"
#include "LiveEditorWorld.h"
#include "host-automation/ScrivelGuardedCopy.h"
#include "host-automation/ScrivelProposalReplacement.h"
#include "host-automation/ScrivelReviewedSelectionReplacement.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelSelectionTextPolicy.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

#include <gtest/gtest.h>
#include <algorithm>
#include "TestSupport.h"

namespace qm {
namespace {

using namespace test;

// The cases compare with this text without writing it first, so it has to equal what the fake
// host's pasteboard holds at the start.
const QString kUserText = QStringLiteral("사용자가 복사한 글");
const QString kNativeType = QStringLiteral("com.orvaneoffice.scw.xhtmlclip.1");

// The host's copy of a text: plain, HTML, and its own type.
std::vector<PasteboardItem> hostCopy(const QString& text) {
    // Escaping comes before the newlines are replaced; the other way round the inserted line
    // breaks would be escaped too and show up as text.
    const QByteArray html = "<span>" + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")).toUtf8() + "</span>";
    // One item with three representations. The HTML and the host's own type carry the same bytes,
    // so the rich content agrees with the plain text unless a test changes one of them.
    return {PasteboardItem{{pasteboard_types::plainText, text.toUtf8()}, {pasteboard_types::html, html}, {kNativeType, html}}};
}

}  // namespace
// Readable results in failures.
inline void PrintTo(const ScrivelWriteResult& r, std::ostream* os) {
    *os << int(r.state) << " \"" << r.message.toStdString() << '"';
}
namespace {

std::vector<StoredPasteboardItem> plainItems(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

// The host's document canvas with a selection; the copy key copies it, the paste key
// replaces it, Delete removes it, Shift+Left widens it by one character from the caret.
struct CanvasWorld {
    FakeHost host;
    QString document;        // the canvas's text (not exposed to accessibility)
    qsizetype caret = 0;     // selection end
    qsizetype selected = 0;  // selection length, back from the caret
    // When false the copy key does nothing, and the pasteboard stays as the code under test left
    // it.
    bool hostCopies = true;
    std::vector<QString> pasted;
    int deletes = 0;
    int shiftLefts = 0;
    // It runs inside the key-down handler, before the copying code gets to look at the pasteboard
    // again.
    std::function<void()> afterCopy;  // runs right after the host copied

    // The selection is the stretch from caret - selected up to caret. For example, from 4 and
    // length 4 give caret 8 and selected 4, which covers the units 4 to 7.
    CanvasWorld(const QString& text, qsizetype from, qsizetype length) : document(text), caret(from + length), selected(length) {
        host.hostComesForwardAfterWaits(0);
        // The last argument sets the copy button at the start: enabled only when there is a
        // selection.
        host.current = host.openCanvas(QStringLiteral("설교 원고"), true, length > 0);
        // The handler captures this, so a CanvasWorld has to stay where it was constructed; a
        // copied or moved one would still change the old object.
        host.keys.onPost = [this](const KeyEvent& e) {
            // Down and up are both recorded as events, but acting on the down alone makes one
            // press act once.
            if (!e.keyDown) return;
            if (e.keyCode == key_codes::c && e.flags == modifier_flags::command && hostCopies && selected > 0) {
                host.pasteboard.externalWrite(hostCopy(selection()));
                if (afterCopy) afterCopy();
            } else if (e.keyCode == key_codes::v && e.flags == modifier_flags::command) {
                // Only the plain text is pasted. A pasteboard without a string gives an empty
                // text, which would remove the selection.
                const QString text = host.pasteboard.string().value_or(QString());
                pasted.push_back(text);
                // The document is changed while caret and selected still describe the old
                // selection. With caret 8, selected 4 and a text of 3 units, the units from 4 on
                // are replaced and the caret ends at 4 + 3 = 7 with nothing selected.
                document.replace(caret - selected, selected, text);
                caret = caret - selected + text.size();
                selected = 0;
            } else if (e.keyCode == key_codes::deleteKey) {
                // The press is counted even with nothing selected. Only a selection is removed;
                // the character before a bare caret stays.
                ++deletes;
                document.remove(caret - selected, selected);
                caret -= selected;
                selected = 0;
            } else if (e.keyCode == key_codes::leftArrow && e.flags == modifier_flags::shift) {
                ++shiftLefts;
                // One character back: a base letter with its combining marks is one.
                const qsizetype start = caret - selected;
                // Stepping back one unit may land inside a character, so the position is rounded
                // down to a boundary. With "e" at 8, its accent at 9 and the caret at 10, the step
                // reaches 9 and is rounded to 8, so one press selects two units. At the start of
                // the document nothing changes.
                if (start > 0) selected = caret - text::graphemeBoundaryAtOrBefore(document, start - 1);
            }
            // The copy button is the only sign of a selection that the canvas gives through
            // accessibility, so it has to follow every key that may change the selection.
            setCopyEnabled(selected > 0);
        };
    }
    QString selection() const { return document.mid(caret - selected, selected); }
    void setCopyEnabled(bool on) { host.ax.set(*host.current.copyButton, ax::attr::Enabled, AxValue::boolean(on)); }
    ScrivelAutomation& automation() { return host.automation(); }
    ScrivelAutomation::InsertionContext copyContext() {
        return QM_VALUE(waitFor(automation().insertionContext(FakeHost::kHostPid, ScrivelAXEditorPurpose::currentSelectionCopy)));
    }
};

// The guarded copy alone, from a host already in front.
QString copyOutcome(CanvasWorld& w, bool validateStamp = true) {
    w.host.bringHostToFront();
    const auto context = w.copyContext();
    try {
        // A decode error is not turned into a name by outcomeOf, so it is caught here and named
        // for the case table.
        return outcomeOf(copyNativeSelectedText(w.automation(), context, w.host.target(), validateStamp));
    } catch (const RichPasteboardPayload::DecodeError&) {
        return QStringLiteral("decodeError");
    }
}

TEST(GuardedCopy, TheHostsCopyIsReadAndStaysOnThePasteboard) {
    CanvasWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
    w.host.bringHostToFront();
    const NativeSelectedText copy =
        waitFor(copyNativeSelectedText(w.automation(), w.copyContext(), w.host.target(), true));
    EXPECT_EQ(copy.copiedText, QStringLiteral("하나님이"));
    ASSERT_EQ(copy.copiedItems.size(), 1u);
    EXPECT_EQ(copy.copiedItems[0].dataByType.count(kNativeType), 1u);
    // The count returned has to be the pasteboard's present one; a later step can then tell
    // whether anything was written after the copy was read.
    EXPECT_EQ(copy.copiedChangeCount, w.host.pasteboard.changeCount());
    EXPECT_EQ(w.host.pasteboardText(), QStringLiteral("하나님이"));  // the host's copy, not the user's
    EXPECT_EQ(w.host.keys.events.size(), 2u);                        // C with Command, down and up
    EXPECT_EQ(w.host.waitsOf(scrivel_copy::kPollWait), 0);           // the copy was there before the first wait
}

// The user's items are put back only while nobody else has written to the pasteboard. Once the
// host or another program has copied, its content stays, even if the operation is refused.
TEST(GuardedCopy, RefusalsAndWhereThePasteboardIsLeft) {
    struct Case {
        const char* name;
        std::function<void(CanvasWorld&)> arrange;
        // When false, clicks and scrolls during the copy no longer stop it.
        bool validateStamp;
        const char* outcome;
        const char* pasteboardAfter;  // "user", "host", or the text
        // One key press makes two events, down and up; 0 means that the refusal came before the
        // copy key was sent.
        int keyEvents;
    };
    const std::vector<Case> cases = {
        {"a held Shift refuses before anything is written", [](CanvasWorld& w) { w.host.keys.keysDown = {56}; }, true,
         "insertionPositionChanged", "user", 0},
        {"nothing copied: the user's items come back after 34 waits", [](CanvasWorld& w) { w.hostCopies = false; }, true,
         "noSelection", "user", 2},
        {"a click during the copy, the host copied: left as it is",
         [](CanvasWorld& w) { w.afterCopy = [&w] { w.host.keys.userInput(InputEventType::LeftMouseDown); }; }, true,
         "insertionPositionChanged", "host", 2},
        {"a scroll before the host copied: the user's items come back",
         [](CanvasWorld& w) {
             // The host must not copy here, or the poll would end before its first wait and the
             // scroll would never happen.
             w.hostCopies = false;
             w.host.duringWait(scrivel_copy::kPollWait, 1, [&w] { w.host.keys.userInput(InputEventType::ScrollWheel); });
         },
         true, "insertionPositionChanged", "user", 2},
        {"without the stamp check a click does not count",
         [](CanvasWorld& w) { w.afterCopy = [&w] { w.host.keys.userInput(InputEventType::LeftMouseDown); }; }, false, "ok",
         "host", 2},
        {"another application copies during the poll: not the host's copy",
         [](CanvasWorld& w) {
             w.hostCopies = false;
             // The change count moves, but not through the host's copy. The result is copyFailed,
             // and the other program's text must not be overwritten by the restore.
             w.host.duringWait(scrivel_copy::kPollWait, 2, [&w] { w.host.userCopies(QStringLiteral("다른 프로그램")); });
         },
         true, "copyFailed", "다른 프로그램", 2},
        {"an empty copy", [](CanvasWorld& w) { w.afterCopy = [&w] { w.host.userCopies(QString()); }; }, true, "noSelection",
         "", 2},
        {"rich content that is not the copied text",
         [](CanvasWorld& w) {
             w.afterCopy = [&w] {
                 // The host's normal copy is written over with one whose plain text lacks the last
                 // syllable that its HTML still has, so the two representations disagree.
                 auto items = hostCopy(QStringLiteral("하나님이"));
                 items[0][pasteboard_types::plainText] = QStringLiteral("하나님").toUtf8();
                 w.host.pasteboard.externalWrite(items);
             };
         },
         true, "decodeError", "하나님", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
        c.arrange(w);
        QString outcome = copyOutcome(w, c.validateStamp);
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome));
        const QString after = QString::fromUtf8(c.pasteboardAfter);
        const QString expected = after == "user" ? kUserText : after == "host" ? QStringLiteral("하나님이")
                                                                               : after;
        EXPECT_EQ(w.host.pasteboardText(), expected);
        EXPECT_EQ(int(w.host.keys.events.size()), c.keyEvents);
        // A refusal must release the operation as a success does, or later operations would be
        // blocked.
        EXPECT_FALSE(w.automation().isOperationRunning());
    }
    CanvasWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
    w.hostCopies = false;
    copyOutcome(w);
    // 10,000 ms divided by 15 ms is 666.7, so the 667th wait is the one that reaches the limit.
    EXPECT_EQ(w.host.waitsOf(scrivel_copy::kPollWait), 667);  // 10 s, looked at every 15 ms
}

// A busy host lets go of the pasteboard at the copy key and takes it with its copy seconds
// later: the copy is awaited until it is there, not taken for "nothing copied".
TEST(GuardedCopy, ACopyThatComesSecondsAfterTheHostLetGoIsTaken) {
    CanvasWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
    w.hostCopies = false;
    // The handler is kept by value before it is replaced, because the new one calls it.
    const auto onPost = w.host.keys.onPost;
    w.host.keys.onPost = [&w, onPost](const KeyEvent& e) {
        // Clearing changes the pasteboard without giving it content. That must not be read as an
        // empty copy, which would end the wait at once with noSelection.
        if (e.keyDown && e.keyCode == key_codes::c) w.host.pasteboard.externalClear();
        onPost(e);
    };
    // The copy arrives during the 200th wait, at 200 × 15 ms = 3 s, well inside the 10 s limit.
    w.host.duringWait(scrivel_copy::kPollWait, 200, [&w] { w.host.pasteboard.externalWrite(hostCopy(QStringLiteral("하나님이"))); });
    EXPECT_EQ(copyOutcome(w), QStringLiteral("ok"));
    EXPECT_EQ(w.host.pasteboardText(), QStringLiteral("하나님이"));
    // Exactly 200 waits means that the copy is taken at the first look after it arrives.
    EXPECT_EQ(w.host.waitsOf(scrivel_copy::kPollWait), 200);
    EXPECT_EQ(w.host.keys.events.size(), 2u);
}

TEST(GuardedCopy, TheTextLimitAndTheSentinel) {
    // The limit is inclusive: 4,000,000 characters are accepted, and one more is reported as
    // noSelection, not as a failed copy.
    for (const auto& [length, outcome] : std::vector<std::pair<qsizetype, QString>>{{4'000'000, "ok"}, {4'000'001, "noSelection"}}) {
        CanvasWorld w(QString(length, QLatin1Char('a')), 0, length);
        EXPECT_EQ(copyOutcome(w), outcome) << length;
    }
    CanvasWorld w(QStringLiteral("태초에"), 0, 3);
    w.afterCopy = [&w] {
        // The host hands back the sentinel itself (it pasted and copied it again).
        const auto& writes = w.host.pasteboard.writes;
        // The callback reads the last write, so it first makes sure that there is one with plain
        // text; calling back on an empty list would be undefined.
        if (writes.empty() || writes.back().empty() || !writes.back()[0].contains(pasteboard_types::plainText)) {
            ADD_FAILURE() << "no sentinel on the pasteboard before the copy";
            return;
        }
        // The last recorded write is taken to be the sentinel although the host has just copied.
        // This relies on external writes not being added to that list.
        const QString sentinel = QString::fromUtf8(writes.back()[0].find(pasteboard_types::plainText)->second);
        w.host.pasteboard.externalWrite(hostCopy(sentinel));
    };
    // The pasteboard did change, but its text is the sentinel, so it does not count as a
    // selection.
    EXPECT_EQ(copyOutcome(w), QStringLiteral("noSelection"));
}

// --- the capture ---

CaptureResult capture(FakeHost& host, bool preserveFormatting, bool allowNonText) {
    // The last argument allows the copy key. Without it a canvas can only give rangeUnavailable,
    // as a test below shows.
    return waitFor(captureSelectionImplementation(host.automation(), preserveFormatting, allowNonText, true));
}

TEST(SelectionCapture, ACanvasSelectionIsCopiedAsAReview) {
    CanvasWorld w(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
    const CaptureResult first = capture(w.host, false, false);
    EXPECT_EQ(first.text, QStringLiteral("하나님이"));
    EXPECT_EQ(first.method, QStringLiteral("LibreOffice Writer에서 현재 선택한 원문을 복사해 가져왔습니다."));
    ASSERT_TRUE(first.pasteboardItems);
    EXPECT_EQ(first.pasteboardItems->size(), 1u);
    // The canvas exposes no text to accessibility, so there is neither a range nor a tracked
    // document. The review token is the only link back to the selection.
    EXPECT_FALSE(first.selectionRange);
    EXPECT_FALSE(first.documentToken);
    ASSERT_TRUE(first.currentSelectionToken);
    EXPECT_TRUE(w.automation().hasCurrentSelectionReview(*first.currentSelectionToken));

    const CaptureResult second = capture(w.host, false, false);
    ASSERT_TRUE(second.currentSelectionToken);
    // A new review takes the place of the earlier one, so a token held from before is no longer
    // accepted and one receipt remains.
    EXPECT_FALSE(w.automation().hasCurrentSelectionReview(*first.currentSelectionToken));
    EXPECT_TRUE(w.automation().hasCurrentSelectionReview(*second.currentSelectionToken));
    EXPECT_EQ(w.automation().currentSelectionReceipts.size(), 1u);
}

TEST(SelectionCapture, TheCanvasWithoutASelectionHasNothingToRead) {
    CanvasWorld w(QStringLiteral("태초에"), 3, 0);  // copy button off
    // The disabled copy button is enough to answer, so no key is sent and the pasteboard has no
    // reason to change.
    EXPECT_EQ(outcomeOf(captureSelectionImplementation(w.automation(), false, false, true)), QStringLiteral("noSelection"));
    EXPECT_TRUE(w.host.keys.events.empty());
    EXPECT_EQ(outcomeOf(captureSelectionImplementation(w.automation(), false, false, false)),
              QStringLiteral("rangeUnavailable"));
}

// A failed reading names the reading, not a write the user did not ask for.
TEST(SelectionCapture, AReadingThatCannotSeeTheSelectionSaysTheReadingStopped) {
    CanvasWorld w(QStringLiteral("태초에"), 3, 0);
    // The exception is caught by hand because the message is checked as well as the error code.
    try {
        waitFor(captureSelectionImplementation(w.automation(), false, false, false));
        FAIL() << "the capture succeeded";
    } catch (const AutomationFailure& f) {
        EXPECT_EQ(f.error(), AutomationError::rangeUnavailable);
        EXPECT_EQ(f.message().toStdString(),
                  "현재 LibreOffice Writer 문서에서 선택 영역을 읽을 수 없어 가져오기를 중단했습니다. LibreOffice Writer 문서를 클릭해 "
                  "가져올 내용을 다시 선택한 뒤 다시 실행해 주세요.");
    }
}

// An editor whose selection accessibility cannot show: the host's copy key does.
struct CopyingEditor {
    LiveEditorWorld w;
    std::function<std::vector<PasteboardItem>()> copy;  // what the host puts on the pasteboard
    CopyingEditor(const QString& text, int64_t location, int64_t length) : w(text, location, length) {
        w.host.keys.onPost = [this](const KeyEvent& e) {
            // An unset function and one that returns no items are different: the first leaves the
            // pasteboard alone, the second writes an empty content to it, as a host does when it
            // lets go.
            if (e.keyDown && e.keyCode == key_codes::c && e.flags == modifier_flags::command && copy)
                w.host.pasteboard.externalWrite(copy());
        };
    }
};

TEST(SelectionCapture, ByCopyWhenAccessibilityHasNoText) {
    const QString doc = QStringLiteral("태초에 하나님이 천지를");
    CopyingEditor e(doc, 4, 4);
    // Only the selected text is blanked. The selection range can still be read, which is why the
    // result below has a range although the text came by copy.
    e.w.host.ax.set(e.w.host.current.focus, ax::attr::SelectedText, AxValue::string(QString()));
    e.copy = [] { return hostCopy(QStringLiteral("하나님이")); };
    const CaptureResult c = capture(e.w.host, false, false);
    EXPECT_EQ(c.text, QStringLiteral("하나님이"));
    EXPECT_EQ(c.method, QStringLiteral("클립보드 복사 방식으로 선택 영역을 가져왔습니다."));
    ASSERT_TRUE(c.pasteboardItems);
    EXPECT_EQ(c.selectionRange, (DocumentTextRange{4, 4}));
    // Accessibility could not prove the selection, so the editor does not count as editable
    // and nothing is tracked.
    EXPECT_FALSE(c.documentToken);
    // Accessibility did not show the text: the host's copy stays for the user to see.
    EXPECT_EQ(e.w.host.pasteboardText(), QStringLiteral("하나님이"));
    // The copy was there at once: no wait for it.
    EXPECT_EQ(std::count(e.w.host.sleeper.waits().begin(), e.w.host.sleeper.waits().end(), scrivel_capture::kCopyPoll), 0);
}

// Asking for formatting sends the copy key even though accessibility can read the text. The
// accessible text then serves as the check on what was copied.
TEST(SelectionCapture, FormattingKeptTakesTheCopyAndChecksItAgainstAccessibility) {
    const QString doc = QStringLiteral("태초에 하나님이 천지를");
    {
        CopyingEditor e(doc, 4, 4);
        e.copy = [] { return hostCopy(QStringLiteral("하나님이")); };
        const CaptureResult c = capture(e.w.host, true, false);
        EXPECT_EQ(c.method, QStringLiteral("클립보드 복사 방식으로 선택 영역을 가져왔습니다."));
        EXPECT_TRUE(c.pasteboardItems);
        EXPECT_EQ(e.w.host.pasteboardText(), kUserText);  // confirmed by accessibility: the user's items back
    }
    {
        CopyingEditor e(doc, 4, 4);
        // The copy lacks the last syllable of what accessibility shows as selected, so it is
        // refused and not returned as a shorter text.
        e.copy = [] { return hostCopy(QStringLiteral("하나님")); };
        EXPECT_EQ(outcomeOf(captureSelectionImplementation(e.w.automation(), true, false, true)),
                  QStringLiteral("copyFailed"));
    }
}

TEST(SelectionCapture, ThreeAttemptsThenCopyFailed) {
    const QString doc = QStringLiteral("태초에 하나님이 천지를");
    {
        CopyingEditor e(doc, 4, 4);  // the host never copies: the sentinel stays
        EXPECT_EQ(outcomeOf(captureSelectionImplementation(e.w.automation(), true, false, true)), QStringLiteral("copyFailed"));
        // Each attempt awaits the copy for 3, 6 and 9 s, looked at every 25 ms.
        const auto& waits = e.w.host.sleeper.waits();
        // 3,000, 6,000 and 9,000 ms divided by 25 ms give 120, 240 and 360 waits, 720 in all.
        EXPECT_EQ(std::count(waits.begin(), waits.end(), std::chrono::milliseconds(25)), 120 + 240 + 360);
        EXPECT_EQ(e.w.host.pasteboardText(), kUserText);
        // Three attempts with one press each, and two events for a press.
        EXPECT_EQ(e.w.host.keys.events.size(), 6u);
    }
    {
        CopyingEditor e(doc, 4, 4);  // an image only, while text is wanted: refused on the next attempt
        e.copy = [] { return std::vector<PasteboardItem>{PasteboardItem{{pasteboard_types::png, QByteArray("PNG")}}}; };
        EXPECT_EQ(outcomeOf(captureSelectionImplementation(e.w.automation(), true, false, true)), QStringLiteral("copyFailed"));
        // One press only: the image already on the pasteboard is refused without asking the host
        // for another copy.
        EXPECT_EQ(e.w.host.keys.events.size(), 2u);
    }
    {
        CopyingEditor e(doc, 4, 4);  // the same, for a template: a non-text capture
        e.copy = [] { return std::vector<PasteboardItem>{PasteboardItem{{pasteboard_types::png, QByteArray("PNG")}}}; };
        // The same image succeeds once content without text is allowed, and the text of the result
        // is then empty.
        const CaptureResult c = capture(e.w.host, true, true);
        EXPECT_EQ(c.text, QString());
        EXPECT_EQ(c.method, QStringLiteral("클립보드에서 표·그림·서식 영역을 가져왔습니다."));
        ASSERT_TRUE(c.pasteboardItems);
        EXPECT_EQ(c.pasteboardItems->size(), 1u);
        // With no text to compare later, neither kind of token is given, so this capture cannot be
        // used for writing back.
        EXPECT_FALSE(c.documentToken);
        EXPECT_FALSE(c.currentSelectionToken);
    }
}

// A busy host lets go of the pasteboard at the copy key and takes it with its copy 2.5 s
// later: the first attempt waits for it, one copy key in all.
TEST(SelectionCapture, ACopyThatComesSecondsAfterTheHostLetGoIsTakenAtTheFirstAttempt) {
    CopyingEditor e(QStringLiteral("태초에 하나님이 천지를"), 4, 4);
    e.copy = [] { return std::vector<PasteboardItem>{}; };  // lets go, copies nothing yet
    // The 100th wait is reached after 100 × 25 ms = 2.5 s, inside the 3 s of the first attempt. A
    // later arrival would bring a second press and break the event count below.
    e.w.host.duringWait(scrivel_capture::kCopyPoll, 100,
                        [&e] { e.w.host.pasteboard.externalWrite(hostCopy(QStringLiteral("하나님이"))); });
    const CaptureResult c = capture(e.w.host, true, false);
    EXPECT_EQ(c.text, QStringLiteral("하나님이"));
    EXPECT_EQ(c.method, QStringLiteral("클립보드 복사 방식으로 선택 영역을 가져왔습니다."));
    EXPECT_EQ(e.w.host.keys.events.size(), 2u);
    EXPECT_EQ(e.w.host.waitsOf(scrivel_capture::kCopyPoll), 100);
    EXPECT_EQ(e.w.host.pasteboardText(), kUserText);  // confirmed by accessibility: the user's items back
}

// --- writing over the reviewed selection ---

struct Reviewed {
    // The world has to be declared before the review: members are initialised in the order of
    // declaration, and the review is captured from this world.
    CanvasWorld w;
    CaptureResult review;
    explicit Reviewed(const QString& text = QStringLiteral("태초에 하나님이 천지를"), qsizetype from = 4, qsizetype length = 4)
        : w(text, from, length), review(capture(w.host, false, false)) {}
    // The text from the review is passed along as the original that must still be selected. The
    // token is dereferenced without a check, so the capture has to have been made as a canvas
    // review.
    ScrivelWriteResult apply(const QString& replacement, bool isLocalEditing) {
        return waitFor(applyToReviewedCurrentSelection(w.automation(), *review.currentSelectionToken, review.text,
                                                       replacement, plainItems(replacement), isLocalEditing));
    }
};

const QString kCanvasSent = QStringLiteral("현재 선택한 원문에 수정 결과를 보냈습니다. LibreOffice Writer에서 결과를 확인해 주세요. "
                                           "되돌리기는 LibreOffice Writer의 실행 취소를 사용하세요.");

TEST(ReviewedSelection, TheResultIsPastedOverTheSameSelection) {
    Reviewed r;
    // The capture left the host's copy on the pasteboard. The user's text is put back first, so
    // that the last check can tell it from what the write itself places there.
    r.w.host.userCopies(kUserText);  // the user's pasteboard before the write
    const ScrivelWriteResult result = r.apply(QStringLiteral("주님이"), false);
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kCanvasSent, std::nullopt}));
    EXPECT_EQ(r.w.document, QStringLiteral("태초에 주님이 천지를"));
    // The receipt is spent by the paste, so the same review cannot be applied a second time.
    EXPECT_FALSE(r.w.automation().hasCurrentSelectionReview(*r.review.currentSelectionToken));
    EXPECT_EQ(r.w.host.pasteboardText(), kUserText);  // the user's, not the check copy's
    // An applied AI result leaves a receipt that holds the pasted text. The replacement tests
    // below start from it.
    ASSERT_TRUE(r.w.automation().precedingProposalReceipt);
    EXPECT_EQ(r.w.automation().precedingProposalReceipt->authorization.expected, QStringLiteral("주님이"));
}

// An empty result is accepted only when it comes from local editing; the table below refuses the
// same empty text from the AI. It is carried out with the Delete key and not by pasting an empty
// text.
TEST(ReviewedSelection, ALocalToolsEmptyResultDeletesTheSelection) {
    Reviewed r;
    const ScrivelWriteResult result = r.apply(QString(), true);
    EXPECT_EQ(result.state, ScrivelWriteState::sentUnconfirmed);
    EXPECT_EQ(result.message, kCanvasSent);
    EXPECT_EQ(r.w.deletes, 1);
    EXPECT_TRUE(r.w.pasted.empty());
    // Both spaces around the deleted word remain, hence two in a row.
    EXPECT_EQ(r.w.document, QStringLiteral("태초에  천지를"));
    EXPECT_FALSE(r.w.automation().precedingProposalReceipt) << "a local result is no proposal";
}

// In these cases the write is stopped before its paste key. The review then stays usable, so the
// user can select the original again and retry.
TEST(ReviewedSelection, RefusalsKeepTheReceiptUntilTheKey) {
    struct Case {
        const char* name;
        std::function<void(Reviewed&)> arrange;
        QString replacement;
        bool isLocalEditing;
        QString message;
        // False only where a later capture has already replaced the receipt before the write
        // begins; the refused write itself does not spend it.
        bool receiptStays;
    };
    const std::vector<Case> cases = {
        {"an empty AI result", [](Reviewed&) {}, QString(), false,
         QStringLiteral("적용할 결과가 비어 있어 적용을 중단했습니다. 결과를 확인한 뒤 다시 적용해 주세요."), true},
        {"the user selected something else",
         [](Reviewed& r) { r.w.caret = 3; r.w.selected = 3; }, QStringLiteral("주님이"), false,
         QStringLiteral("현재 선택한 글이 가져온 원문과 다릅니다. 같은 문서에서 원문을 다시 선택한 뒤 적용해 주세요."), true},
        {"another program copies between the re-copy and the paste",
         [](Reviewed& r) {
             // The fifth look at the change count after the host's copy is the write's own
             // check that the copy is still there (the copy itself looks four times).
             r.w.afterCopy = [&r] {
                 // Counting starts after the host's copy, and the test for exactly 5 makes the
                 // other program copy once. The number depends on how often the copying code looks
                 // at the change count, so a change there has to be followed here.
                 r.w.host.pasteboard.onAccess = [&r, looks = 0](MemoryPasteboard::Access a) mutable {
                     if (a == MemoryPasteboard::Access::ChangeCount && ++looks == 5)
                         r.w.host.userCopies(QStringLiteral("다른 프로그램"));
                 };
             };
         },
         QStringLiteral("주님이"), false,
         QStringLiteral("중간에 다른 내용이 복사되어 적용을 중단했습니다. 원문을 선택한 뒤 다시 적용해 주세요."), true},
        {"a later review replaced the receipt",
         [](Reviewed& r) { capture(r.w.host, false, false); }, QStringLiteral("주님이"), false,
         localizedDescription(AutomationError::documentChanged), false},
        {"a key held", [](Reviewed& r) { r.w.host.keys.keysDown = {59}; }, QStringLiteral("주님이"), true,
         localizedDescription(AutomationError::insertionPositionChanged), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reviewed r;
        // The change is made after the review was captured, so it stands for what happens between
        // reading and applying.
        c.arrange(r);
        const ScrivelWriteResult result = r.apply(c.replacement, c.isLocalEditing);
        EXPECT_EQ(result.state, ScrivelWriteState::failed);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(r.w.automation().hasCurrentSelectionReview(*r.review.currentSelectionToken), c.receiptStays);
        EXPECT_TRUE(r.w.pasted.empty());
        EXPECT_FALSE(r.w.automation().isOperationRunning());
    }
}

// --- the proposal just pasted ---

TEST(SelectionTextPolicy, WhitespaceInsensitiveComparesTheWords) {
    using P = ScrivelSelectionTextPolicy;
    struct Row {
        QString copied, expected;
        bool whitespaceInsensitive, exact;
    };
    // The loose policy compares the words in order and treats any run of whitespace between them
    // as equal. Whitespace that is missing altogether makes a different text, because two words
    // have become one. Texts without a word never match loosely, although the exact policy accepts
    // them when they are identical.
    const std::vector<Row> rows = {
        {"은혜와 평강", "은혜와 평강", true, true},
        {"은혜와\n\n평강 ", "은혜와 평강", true, false},
        {"은혜와\t 평강", "은혜와  평강", true, false},
        {"은혜와 평안", "은혜와 평강", false, false},
        {"은혜와평강", "은혜와 평강", false, false},
        {" \n", " \n", false, true},  // whitespace only never matches
        {"", "", false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(matches(P::whitespaceInsensitive, r.copied, r.expected), r.whitespaceInsensitive) << r.copied.toStdString();
        EXPECT_EQ(matches(P::exact, r.copied, r.expected), r.exact) << r.copied.toStdString();
    }
}

const QString kProposalSent = QStringLiteral("확인한 제안 부분에 수정 결과를 보냈지만 반영 여부는 확인하지 못했습니다. "
                                             "중복 적용하지 말고 LibreOffice Writer 문서에서 결과를 확인해 주세요.");

// The expected text is what the caller believes was pasted last. It is checked against the receipt
// that the earlier write left.
ScrivelWriteResult replaceProposal(CanvasWorld& w, const QString& expected, const QString& replacement) {
    return waitFor(replaceImmediatelyPrecedingProposal(w.automation(), expected, replacement, plainItems(replacement)));
}

TEST(ProposalReplacement, SelectedFromTheCaretOneKeyPerCharacter) {
    // "e" with a combining acute accent is one character: one Shift+Left for it.
    const QString proposal = QStringLiteral("주님이 e\u0301");
    Reviewed r;
    ASSERT_EQ(r.apply(proposal, false).state, ScrivelWriteState::sentUnconfirmed);
    // After the paste the caret stands right behind the proposal with nothing selected, which is
    // where selecting backwards has to begin.
    ASSERT_EQ(r.w.selected, 0);
    // With the copy button off the host shows no selection, so the proposal has to be selected
    // from the caret.
    r.w.setCopyEnabled(false);
    const ScrivelWriteResult result = replaceProposal(r.w, proposal, QStringLiteral("주께서"));
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kProposalSent, std::nullopt}));
    // The proposal has 6 units but 5 characters: three syllables, a space, and the accented
    // letter. Six presses would also take in the space before the proposal.
    EXPECT_EQ(r.w.shiftLefts, 5);
    EXPECT_EQ(r.w.document, QStringLiteral("태초에 주께서 천지를"));
    // The replacement spends the receipt and leaves no new one. The next call is therefore refused
    // even though its expected text is exactly what now stands in the document.
    EXPECT_FALSE(r.w.automation().precedingProposalReceipt);
    // One receipt, one replacement.
    EXPECT_EQ(replaceProposal(r.w, QStringLiteral("주께서"), QStringLiteral("하나님이")).message,
              localizedDescription(AutomationError::documentChanged));
}

TEST(ProposalReplacement, TheSelectionShownIsTakenWhenItMatchesApartFromWhitespace) {
    const QString proposal = QStringLiteral("주님이  함께");
    Reviewed r;
    ASSERT_EQ(r.apply(proposal, false).state, ScrivelWriteState::sentUnconfirmed);
    // The host shows the proposal selected, with its spaces reflowed.
    r.w.document.replace(QStringLiteral("주님이  함께"), QStringLiteral("주님이\n함께"));
    // The proposal starts at 4. With one newline in place of its two spaces it has 3 + 1 + 2 = 6
    // units, against 7 when it was pasted.
    r.w.caret = 4 + 6;
    r.w.selected = 6;
    r.w.setCopyEnabled(true);
    const ScrivelWriteResult result = replaceProposal(r.w, proposal, QStringLiteral("주께서"));
    EXPECT_EQ(result.state, ScrivelWriteState::sentUnconfirmed) << result.message.toStdString();
    // The selection already shown is used as it is; widening it from the caret would have taken in
    // text before the proposal.
    EXPECT_EQ(r.w.shiftLefts, 0);
    EXPECT_EQ(r.w.document, QStringLiteral("태초에 주께서 천지를"));
}

TEST(ProposalReplacement, RefusedWithoutTouchingTheHost) {
    {
        Reviewed r;
        ASSERT_EQ(r.apply(QStringLiteral("주님이"), false).state, ScrivelWriteState::sentUnconfirmed);
        r.w.setCopyEnabled(false);
        // The document and caret are right, but the expected text is not the one in the receipt,
        // so nothing is selected or pasted.
        const ScrivelWriteResult other = replaceProposal(r.w, QStringLiteral("다른 제안"), QStringLiteral("주께서"));
        EXPECT_EQ(other.message, localizedDescription(AutomationError::documentChanged));
        // A canvas with another title is now open, so the receipt's window no longer fits although
        // the expected text does.
        r.w.host.openCanvas(QStringLiteral("다른 문서"), true, false);
        const ScrivelWriteResult window = replaceProposal(r.w, QStringLiteral("주님이"), QStringLiteral("주께서"));
        EXPECT_EQ(window.message, localizedDescription(AutomationError::documentChanged));
        EXPECT_EQ(r.w.shiftLefts, 0);
    }
    {
        Reviewed r;
        // The same long text goes into the receipt and into the call, so that its length is the
        // reason for the refusal and not a mismatch.
        const QString tooLong(50'001, QLatin1Char('a'));
        // The receipt is built by hand from the context of the review's own receipt. That one must
        // still be there, so no result may be applied before this line.
        r.w.automation().precedingProposalReceipt = ScrivelAutomation::PrecedingProposalReceipt{
            r.w.host.target(), r.w.automation().currentSelectionReceipts.begin()->second.context, {{r.w.copyContext().window, QStringLiteral("설교 원고"), std::nullopt}, tooLong}};
        // The state after a paste is imitated: caret at the end, nothing selected, copy button
        // off.
        r.w.caret = r.w.document.size();
        r.w.selected = 0;
        r.w.setCopyEnabled(false);
        const ScrivelWriteResult result = replaceProposal(r.w, tooLong, QStringLiteral("주께서"));
        EXPECT_EQ(result.message, QStringLiteral("최근 AI 제안이 너무 길어 자동으로 선택할 수 없습니다. "
                                                 "LibreOffice Writer에서 제안 전체를 선택한 뒤 다시 실행해 주세요."));
        EXPECT_EQ(r.w.shiftLefts, 0);
    }
    {
        CanvasWorld w(QStringLiteral("태초에"), 0, 0);
        // With an empty expected text there is nothing to look for. This gets a message of its own
        // that points the user to the result kept in the app.
        EXPECT_EQ(replaceProposal(w, QString(), QStringLiteral("주께서")).message,
                  QStringLiteral("최근 AI 제안을 안전하게 확인할 수 없습니다. 앱에 보관한 결과를 복사해 사용해 주세요."));
    }
}

}  // namespace
}  // namespace qm
