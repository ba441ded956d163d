// Reading the host selection and writing a result back over it: the writeBackCapture through
// accessibility with its tracked document, the checked replacement, plain text at the cursor.
#include "LiveEditorWorld.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "host-automation/ScrivelReviewedSelectionReplacement.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RichPasteboardTypes.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using namespace test;

// "태초에 하나님이 천지를 창조하시니라": 하나님이 at 4 over 4.
const QString kWriteBackDocument = QStringLiteral("태초에 하나님이 천지를 창조하시니라");

// One item with a single type, the text as UTF-8. The tracked replacement checks that the items
// carry the text it is asked to write, so callers build them from that same string.
std::vector<StoredPasteboardItem> writeBackPlainItems(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

// With the first flag false the selection is read through accessibility, and the copy key comes in
// when that shows no text. A failure comes out as an exception, so blocks that expect one use
// captureOutcome.
CaptureResult writeBackCapture(LiveEditorWorld& w) {
    return waitFor(captureSelectionImplementation(w.automation(), false, false, true));
}

// The same capture reduced to the name of its outcome, such as copyFailed, so that a refusal can
// be compared as a string.
QString captureOutcome(LiveEditorWorld& w) {
    return outcomeOf(captureSelectionImplementation(w.automation(), false, false, true));
}

// Text, range and token come from one capture, because the write goes ahead only while they agree
// with the tracked document. The items are made from the replacement itself, so the check on them
// passes.
ScrivelWriteResult replace(LiveEditorWorld& w, const CaptureResult& c, const QString& replacement) {
    return waitFor(replaceTrackedTextThrowing(w.automation(), c.text, c.selectionRange, replacement, writeBackPlainItems(replacement),
                                              c.documentToken));
}

// The range is passed apart from the capture so that a caller can hand over a wrong one or none
// while the text and the token stay right.
QString replaceOutcome(LiveEditorWorld& w, const CaptureResult& c, const QString& replacement,
                       std::optional<DocumentTextRange> range) {
    return outcomeOf(replaceTrackedTextThrowing(w.automation(), c.text, range, replacement, writeBackPlainItems(replacement),
                                                c.documentToken));
}

TEST(SelectionCapture, AnEditorSelectionIsReadAndTracked) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    const CaptureResult c = writeBackCapture(w);
    EXPECT_EQ(c.text, QStringLiteral("하나님이"));
    EXPECT_EQ(c.method, QStringLiteral("접근성 API로 선택 영역을 가져왔습니다."));
    // Start and length in UTF-16 units: 태초에 and the space fill 0 to 3, so 하나님이 begins at 4 and
    // ends before 8.
    EXPECT_EQ(c.selectionRange, (DocumentTextRange{4, 4}));
    EXPECT_FALSE(c.pasteboardItems);
    // A reading through accessibility gives a documentToken for the tracked replacement. The
    // currentSelectionToken belongs to the reviewed write, which starts from a copy.
    EXPECT_FALSE(c.currentSelectionToken);
    ASSERT_TRUE(c.documentToken);
    EXPECT_EQ(w.automation().tokenOrder, std::vector<QUuid>{*c.documentToken});
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());  // nothing copied
    EXPECT_TRUE(w.host.keys.events.empty());
    EXPECT_FALSE(w.automation().isOperationRunning());
}

// Each block builds a world of its own, so whatever one refusal leaves behind cannot reach the
// next.
TEST(SelectionCapture, WhatCannotBeReadSaysWhy) {
    {
        // The document is 19 units long, so the added 하나님이 stands at 20 beside the one at 4. Text
        // found twice does not fix one place, so there is no token to write back with.
        LiveEditorWorld w(kWriteBackDocument + QStringLiteral(" 하나님이"), 4, 4);  // the text twice: read, not tracked
        const CaptureResult c = writeBackCapture(w);
        EXPECT_EQ(c.text, QStringLiteral("하나님이"));
        EXPECT_FALSE(c.documentToken);
    }
    {
        // Nothing selected: accessibility shows no text, so the host is asked to copy, and a
        // host that copies nothing leaves the sentinel three times.
        LiveEditorWorld w(kWriteBackDocument, 4, 0);
        EXPECT_EQ(captureOutcome(w), QStringLiteral("copyFailed"));
        // The sentinel took the clipboard's place during the tries, so the failing path has to put
        // the user's content back as well.
        EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    }
    {
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        // The host still runs, but without a window there is no text element to take a range from.
        // That is told apart from an empty selection.
        w.host.closeAllWindows();
        EXPECT_EQ(captureOutcome(w), QStringLiteral("rangeUnavailable"));
    }
    {
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        w.host.openCanvas(QStringLiteral("설교 원고"), true);  // the canvas shows no text
        EXPECT_EQ(captureOutcome(w), QStringLiteral("noSelection"));
        // A receipt is what allows a later reviewed write, so a capture that fails must not leave
        // one.
        EXPECT_TRUE(w.automation().currentSelectionReceipts.empty());
    }
    {
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        w.host.apps.apps.push_back(FakeHost::hostApp(4343));  // two hosts: no guess
        EXPECT_EQ(captureOutcome(w), QStringLiteral("noScrivel"));
    }
}

// Two limits hold together: 24 documents, and 4,000,000 UTF-16 units of text over all of them.
// Whichever is reached, the oldest entries leave first.
TEST(SelectionCapture, TrackedDocumentsAreBounded) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    ScrivelAutomation& a = w.automation();
    ScrivelAutomation::InsertionContext context;
    context.isEditable = true;
    // The range has to cover the text being registered: {0, 1} of 가나다 is 가.
    context.selectionRange = DocumentTextRange{0, 1};
    context.document = QStringLiteral("가나다");
    std::vector<QUuid> tokens;
    // Twenty-five registrations against room for 24, so exactly one has to leave, and it must be
    // the first.
    for (int i = 0; i < 25; ++i) tokens.push_back(QM_VALUE(a.registerTrackedDocument(w.host.target(), context, QStringLiteral("가"))));
    EXPECT_EQ(a.trackedDocuments.size(), 24u);
    EXPECT_EQ(a.trackedDocuments.count(tokens[0]), 0u);  // the oldest went
    // The order list drops the token together with the map entry. Otherwise a later eviction could
    // pick a token that no longer has a document.
    EXPECT_EQ(a.tokenOrder.front(), tokens[1]);

    context.document = QString(4'000'000, QLatin1Char('a'));
    // A selected a would occur millions of times and could not be tracked. The leading b occurs
    // once, and swapping one unit for another keeps the length at 4,000,000.
    context.document->replace(0, 1, QStringLiteral("b"));
    context.selectionRange = DocumentTextRange{0, 1};
    const auto whole = a.registerTrackedDocument(w.host.target(), context, QStringLiteral("b"));
    ASSERT_TRUE(whole);  // exactly the limit: every other document gives way
    // The 24 small documents held 24 times 3, or 72 units. The new one uses up the whole
    // allowance, so not even one of them can stay.
    EXPECT_EQ(a.trackedDocuments.size(), 1u);
    // 4,000,001 units would not fit even with everything else dropped, so the registration returns
    // no token.
    context.document->append(QLatin1Char('a'));
    EXPECT_FALSE(a.registerTrackedDocument(w.host.target(), context, QStringLiteral("b")));
}

TEST(TrackedReplacement, ConfirmedWhenTheDocumentReadsBackAsExpected) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    const CaptureResult c = writeBackCapture(w);
    const ScrivelWriteResult r = replace(w, c, QStringLiteral("여호와께서"));
    EXPECT_EQ(r.state, ScrivelWriteState::confirmed);
    EXPECT_EQ(r.message, QStringLiteral("확인한 선택 영역에 적용했습니다."));
    // The start stays at 4 and the length becomes that of 여호와께서, 5 units. This is the range a
    // following replacement has to pass.
    EXPECT_EQ(r.resultingRange, (text::Utf16Range{4, 5}));
    EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 여호와께서 천지를 창조하시니라"));
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());  // the user's clipboard is back
    // Tracked again under the same token: the replacement can itself be replaced.
    ASSERT_EQ(w.automation().trackedDocuments.count(*c.documentToken), 1u);
    // The old token goes with the new text and range. The tracked document must by now hold the 20
    // units left by the first write (19 - 4 + 5), or the second would be refused as changed.
    CaptureResult again = c;
    again.text = QStringLiteral("여호와께서");
    again.selectionRange = DocumentTextRange{4, 5};
    EXPECT_EQ(replace(w, again, QStringLiteral("하나님이")).state, ScrivelWriteState::confirmed);
    EXPECT_EQ(w.editor.text(), kWriteBackDocument);
}

// Document, range and host are checked before the first accessibility write, so a refusal leaves
// the user's selection and cursor where they were.
TEST(TrackedReplacement, RefusedBeforeAnythingIsSelected) {
    struct Row {
        const char* name;
        // Runs between the capture and the write.
        std::function<void(LiveEditorWorld&)> meanwhile;
        std::optional<DocumentTextRange> range;  // what the caller passes
        const char* outcome;
    };
    // The added ! lies behind the selection, which still reads 하나님이 at 4, yet the write is
    // refused: the whole document is compared, not just the selected part. The range {3, 4} covers
    // the space and 하나님, one unit too early.
    const std::vector<Row> rows{
        {"the user typed", [](LiveEditorWorld& w) { w.host.editText(kWriteBackDocument + QStringLiteral("!")); }, DocumentTextRange{4, 4},
         "documentChanged"},
        {"another range", [](LiveEditorWorld&) {}, DocumentTextRange{3, 4}, "rangeNotFound"},
        {"no range", [](LiveEditorWorld&) {}, std::nullopt, "rangeNotFound"},
        {"the document forgotten", [](LiveEditorWorld& w) { w.automation().trackedDocuments.clear(); },
         DocumentTextRange{4, 4}, "documentChanged"},
        {"the host quit", [](LiveEditorWorld& w) { w.host.apps.apps.clear(); }, DocumentTextRange{4, 4}, "documentChanged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        const CaptureResult c = writeBackCapture(w);
        row.meanwhile(w);
        // Counted after the row's script has run, so that a write made by the script cannot be
        // taken for one by the replacement.
        const size_t writesBefore = w.host.ax.writes().size();
        EXPECT_EQ(replaceOutcome(w, c, QStringLiteral("여호와께서"), row.range), QString::fromLatin1(row.outcome));
        EXPECT_EQ(w.host.ax.writes().size(), writesBefore);
        EXPECT_TRUE(w.host.keys.events.empty());
        EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
        EXPECT_FALSE(w.automation().isOperationRunning());
    }
}

// A busy host can let go of the pasteboard instead of copying, right after its copy, or after
// our paste (LibreOffice does all three under load). The user's clipboard is back after a
// local tool's reading (the host's copy first, accessibility alone when the copy fails) and
// its write, whichever way.
TEST(TrackedReplacement, AHostThatLetsGoOfThePasteboardLeavesTheUsersClipboardInPlace) {
    struct Row {
        const char* name;
        std::function<void(LiveEditorWorld&, int copies)> onCopy;  // the n-th copy key, from 1
        // Empties the pasteboard once the editor has the text. The write then finds its own
        // content gone and still has to give the user's clipboard back.
        bool letsGoAfterPaste;
        const char* method;
        // Copy keys expected for the reading alone; the count is compared before the write starts.
        int copyKeys;
    };
    const auto copies = [](LiveEditorWorld& w) {
        w.host.pasteboard.externalWrite({{{pasteboard_types::plainText, QByteArray("하나님이")}}});
    };
    const QString byCopy = QStringLiteral("클립보드 복사 방식으로 선택 영역을 가져왔습니다.");
    const QString byAccessibility = QStringLiteral("접근성 API로 선택 영역을 가져왔습니다.");
    // The first row uses up three tries, fails and ends with accessibility. The second keeps its
    // copy at the second key. In the last the copy lands in the 24th wait of 25 ms, 24 times 25
    // being 600 ms, and a copy that late must still be awaited without another key.
    const Row rows[] = {
        {"the host empties the pasteboard at every copy key", [](LiveEditorWorld& w, int) { w.host.pasteboard.externalClear(); },
         false, "accessibility", 3},
        {"the host copies and lets go at once, then copies again",
         [&](LiveEditorWorld& w, int n) {
             copies(w);
             if (n == 1) w.host.pasteboard.externalClear();
         },
         false, "copy", 2},
        {"the host lets go after our paste", [&](LiveEditorWorld& w, int) { copies(w); }, true, "copy", 1},
        {"the host's copy comes 600 ms after the key",
         [&](LiveEditorWorld& w, int) { w.host.duringWait(25ms, 24, [&w, copies] { copies(w); }); }, false, "copy", 1},
    };
    for (const auto& row : rows) {
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        int copyKeys = 0;
        // This handler takes the place of the world's own, so it has to do the pasting too. Key-up
        // events and other modifiers are passed over, which makes one press count once.
        w.host.keys.onPost = [&](const KeyEvent& e) {
            if (!e.keyDown || e.flags != modifier_flags::command) return;
            if (e.keyCode == key_codes::c) row.onCopy(w, ++copyKeys);
            if (e.keyCode == key_codes::v) {
                // The editor takes the text before the pasteboard is emptied. The other way round
                // there would be nothing to paste.
                w.editor.replaceSelection(w.host.pasteboard.string().value_or(QString()));
                if (row.letsGoAfterPaste) w.host.pasteboard.externalClear();
            }
        };
        CaptureResult c;
        // With the first flag true the copy is tried first. The result goes into c, outside the
        // coroutine, because outcomeOf hands back just the name of the outcome.
        auto read = [&]() -> Task<void> { c = co_await captureSelectionImplementation(w.automation(), true, false, true); };
        const QString copyOutcome = outcomeOf(read());
        // Only a failed copy leads on to accessibility. After another failure c stays as
        // constructed, and the check of the method reports the row.
        if (copyOutcome == QStringLiteral("copyFailed")) c = writeBackCapture(w);
        EXPECT_EQ(c.method, QString::fromUtf8(row.method) == QStringLiteral("copy") ? byCopy : byAccessibility) << row.name;
        EXPECT_EQ(copyKeys, row.copyKeys) << row.name;
        EXPECT_EQ(w.host.pasteboardText(), w.userClipboard()) << row.name << ": after the reading";
        // A selection read by copy carries a usable documentToken here as well, since the editor
        // shows the same text, so both methods end in a confirmed replacement.
        EXPECT_EQ(replace(w, c, QStringLiteral("여호와께서")).state, ScrivelWriteState::confirmed) << row.name;
        EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 여호와께서 천지를 창조하시니라")) << row.name;
        EXPECT_EQ(w.host.pasteboardText(), w.userClipboard()) << row.name << ": after the write";
    }
}

TEST(TrackedReplacement, AHostThatDoesNotPasteIsUnconfirmedAndTheTokenSpent) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    // The paste key still goes out, but the document does not change, so reading it back cannot
    // show the expected text.
    w.hostPastes = false;
    const CaptureResult c = writeBackCapture(w);
    const ScrivelWriteResult r = replace(w, c, QStringLiteral("여호와께서"));
    EXPECT_EQ(r.state, ScrivelWriteState::sentUnconfirmed);
    EXPECT_EQ(r.message, QStringLiteral("붙여넣기 결과를 확인하지 못했습니다. 중복 적용하지 말고 LibreOffice Writer 문서를 확인한 뒤 원문을 다시 가져와 주세요."));
    EXPECT_FALSE(r.resultingRange);
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    // The document still reads as it did at the capture, so this refusal comes from the spent
    // token. It keeps a paste that takes effect late from being followed by a second one.
    EXPECT_EQ(replaceOutcome(w, c, QStringLiteral("여호와께서"), c.selectionRange), QStringLiteral("documentChanged"));
}

TEST(TrackedReplacement, ItemsThatAreNotTheTextStopBeforeTheHost) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    const CaptureResult c = writeBackCapture(w);
    // The items say 다른 글 and the replacement 여호와께서. Pasting them would put one text into the
    // document while the check afterwards looks for the other.
    EXPECT_THROW(waitFor(replaceTrackedTextThrowing(w.automation(), c.text, c.selectionRange, QStringLiteral("여호와께서"),
                                                    writeBackPlainItems(QStringLiteral("다른 글")), c.documentToken)),
                 RichPasteboardPayload::DecodeError);
    // The exception has to end the operation too, not just leave the function.
    EXPECT_FALSE(w.automation().isOperationRunning());
    EXPECT_TRUE(w.host.keys.events.empty());
}

TEST(PlainTextInsertion, ThroughAccessibilityOrPasted) {
    {
        // The editor takes the text through accessibility; the document reads back as expected.
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        // Without an item list the text is written through accessibility. A list, even an empty
        // one, sends it by way of the pasteboard, as the last block shows.
        const ScrivelWriteResult r = waitFor(applyThrowing(w.automation(), QStringLiteral("주께서"), std::nullopt));
        EXPECT_EQ(r.state, ScrivelWriteState::confirmed);
        EXPECT_EQ(r.message, QStringLiteral("접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다."));
        EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 주께서 천지를 창조하시니라"));
        EXPECT_TRUE(w.host.keys.events.empty());
    }
    {
        // It takes the write but changes nothing: unconfirmed, nothing pasted in addition.
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        w.editor.followsTextWrites = false;
        const ScrivelWriteResult r = waitFor(applyThrowing(w.automation(), QStringLiteral("주께서"), std::nullopt));
        EXPECT_EQ(r.state, ScrivelWriteState::sentUnconfirmed);
        EXPECT_EQ(r.message, QStringLiteral("접근성 API로 입력했지만 문서 결과를 확인하지 못했습니다. 문서에서 결과를 확인해 주세요."));
        // The write may still take effect later, and a paste on top of it would put the text in
        // twice.
        EXPECT_TRUE(w.host.keys.events.empty());
    }
    {
        // An empty item list pastes the plain text and gives the user's clipboard back.
        LiveEditorWorld w(kWriteBackDocument, 4, 4);
        const ScrivelWriteResult r =
            waitFor(applyThrowing(w.automation(), QStringLiteral("2026. 09. 09. (수)"), std::vector<StoredPasteboardItem>{}));
        // The paste route gives sentUnconfirmed although the editor holds the text, so callers
        // must not read this state as a failure.
        EXPECT_EQ(r.state, ScrivelWriteState::sentUnconfirmed);
        EXPECT_EQ(r.message, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."));
        EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 2026. 09. 09. (수) 천지를 창조하시니라"));
        EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    }
}

TEST(ReviewedSelectionReplacement, WithoutItsReceiptNothingIsWritten) {
    LiveEditorWorld w(kWriteBackDocument, 4, 4);
    // The token is a fresh one that no capture gave out. The expected text does match the live
    // selection, which is not enough by itself.
    const ScrivelWriteResult r = waitFor(applyToReviewedCurrentSelection(
        w.automation(), QUuid::createUuid(), QStringLiteral("하나님이"), QStringLiteral("주께서"),
        writeBackPlainItems(QStringLiteral("주께서")), true));
    // The refusal comes back as a failed result with the wording of documentChanged, whereas the
    // tracked replacement throws that error.
    EXPECT_EQ(r.state, ScrivelWriteState::failed);
    EXPECT_EQ(r.message, localizedDescription(AutomationError::documentChanged));
    EXPECT_TRUE(w.host.keys.events.empty());
    EXPECT_FALSE(w.automation().isOperationRunning());
}

// Three paragraphs selected in Writer: its focused paragraph shows only the last one's part,
// its copy all three in its own document. The capture keeps the copy for a reviewed write, the
// write copies again, finds the same text and pastes the items; the user's clipboard is theirs
// after each.
TEST(ReviewedSelectionReplacement, ASelectionOverSeveralParagraphsIsReviewedAndWrittenWhole) {
    const QString last = QStringLiteral("셋째  문단");
    // The editor holds just the last paragraph, selected whole, which is what accessibility shows
    // of the three.
    LiveEditorWorld w(last, 0, last.size());
    w.host.profile.nativePasteboardType = QStringLiteral("application/x-openoffice-embed-source-xml");
    const QString copied = QStringLiteral("첫째  문단\n둘째  문단\n") + last;
    const QString document = pasteboard_type::officeDocument;
    int copies = 0;
    const auto pastes = w.host.keys.onPost;
    w.host.keys.onPost = [&, pastes](const KeyEvent& e) {
        if (e.keyDown && e.keyCode == key_codes::c && e.flags == modifier_flags::command) {
            ++copies;
            // Both types sit in one item, so the capture must keep the package bytes as well as
            // the text.
            w.host.pasteboard.replaceItems({PasteboardItem{{document, QByteArray("package")},
                                                           {pasteboard_types::plainText, copied.toUtf8()}}});
        }
        // The handler that was there before still gets each event, the paste key among them.
        // Without it the revised text would not reach the editor.
        pastes(e);
    };
    w.host.pasteboard.replaceItems({PasteboardItem{{pasteboard_types::plainText, w.userClipboard().toUtf8()}}});

    const CaptureResult c = waitFor(captureSelectionImplementation(w.automation(), true, false, true));
    EXPECT_EQ(c.text, copied);
    ASSERT_TRUE(c.currentSelectionToken);
    // The first two paragraphs are not in the text the editor shows, so the copied text cannot be
    // located and tracked there. The reviewed write is the way back.
    EXPECT_FALSE(c.documentToken);
    EXPECT_EQ(c.method, QStringLiteral("LibreOffice Writer에서 현재 선택한 원문을 복사해 가져왔습니다."));
    ASSERT_TRUE(c.pasteboardItems);
    EXPECT_EQ(c.pasteboardItems->at(0).dataByType.at(document), QByteArray("package"));
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    EXPECT_EQ(copies, 1);

    const QString revised = QStringLiteral("첫째 문단\n둘째 문단\n셋째 문단");
    const ScrivelWriteResult r = waitFor(applyToReviewedCurrentSelection(
        w.automation(), *c.currentSelectionToken, c.text, revised, writeBackPlainItems(revised), true));
    EXPECT_EQ(r.state, ScrivelWriteState::sentUnconfirmed) << r.message.toStdString();
    // The second copy is made by the write itself, to see that the selection is still the reviewed
    // text before it pastes.
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(w.editor.text(), revised);  // the scripted editor pastes the plain text over its selection
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    EXPECT_FALSE(w.automation().isOperationRunning());
}

}  // namespace
}  // namespace qm
