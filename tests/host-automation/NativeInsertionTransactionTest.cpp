// The insertion transaction over the real host automation on a scripted editor.
#include "LiveEditorWorld.h"
#include "host-automation/ScrivelNativeInsertionDriver.h"
#include "host-automation/ScrivelTokenCheckedApply.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

// Offset 4 with length 4 covers the second word: the first word and its space take 0 to 3, and the
// selected word takes 4 to 7. The tests below use that range or the bare cursor at 4.
const QString kDocument = QStringLiteral("태초에 하나님이 천지를 창조하시니라");

// One item with plain text only, which is all the scripted editor needs, as it pastes the
// pasteboard's string.
std::vector<StoredPasteboardItem> quotation() {
    return {StoredPasteboardItem({{pasteboard_types::plainText, QStringLiteral("여호와께서").toUtf8()}})};
}

// Follows one token from preview to commit on the automation's own transaction. Between the two
// steps no operation may stay running, since the user can take as long as they like over the
// preview.
TEST(NativeInsertionTransaction, APreparedSelectionIsReplacedOnCommitAndTheClipboardComesBack) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelNativeInsertionTransaction& transaction = w.automation().insertions().transaction;

    const ScrivelPreparedInsertion prepared = waitFor(transaction.prepare());
    EXPECT_EQ(prepared.documentSummary, QStringLiteral("설교 원고"));
    EXPECT_EQ(prepared.selectionSummary, QStringLiteral("검토한 선택 영역을 인용문으로 교체"));
    EXPECT_EQ(prepared.replacementRange, (DocumentTextRange{4, 4}));
    EXPECT_FALSE(w.automation().isOperationRunning());
    // Revalidating does not use up the token; the commit below still succeeds with it.
    EXPECT_TRUE(waitFor(transaction.revalidate(prepared.token)));

    const ScrivelWriteResult result = waitFor(transaction.commit(prepared.token, [] { return quotation(); }));
    // The state stays unconfirmed even though the scripted editor did take the text: the
    // transaction reports that the paste was sent and asks the user to check the document.
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed,
                                          QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt}));
    EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 여호와께서 천지를 창조하시니라"));
    // The quotation travelled over the pasteboard, so finding the user's text here shows that it
    // was put back after the paste.
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    EXPECT_FALSE(w.automation().isOperationRunning());
}

// A length of 0 changes only the summary shown to the user; the range keeps its location, here {4,
// 0}.
TEST(NativeInsertionTransaction, AnEmptySelectionIsAnInsertionAtTheCursor) {
    LiveEditorWorld w(kDocument, 4, 0);
    ScrivelNativeInsertionDriver driver(w.automation());
    ScrivelNativeInsertionTransaction transaction(driver, w.automation().sleeper());
    const ScrivelPreparedInsertion prepared = waitFor(transaction.prepare());
    EXPECT_EQ(prepared.selectionSummary, QStringLiteral("현재 커서 위치에 삽입"));
    EXPECT_EQ(prepared.replacementRange, (DocumentTextRange{4, 0}));
}

TEST(NativeInsertionTransaction, AUserEditAfterThePreviewStopsTheCommitBeforeAnyKey) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelNativeInsertionDriver driver(w.automation());
    ScrivelNativeInsertionTransaction transaction(driver, w.automation().sleeper());
    const ScrivelPreparedInsertion prepared = waitFor(transaction.prepare());

    // The added character lies behind the selection, so the range {4, 4} still covers the same
    // word. The commit must refuse all the same, because the document differs from the one
    // previewed.
    w.host.editText(kDocument + QStringLiteral("!"));
    const ScrivelWriteResult result = waitFor(transaction.commit(prepared.token, [] { return quotation(); }));
    EXPECT_EQ(result.state, ScrivelWriteState::failed);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(w.editor.text(), kDocument + QStringLiteral("!"));
    EXPECT_TRUE(w.host.keys.events.empty());
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());
    EXPECT_FALSE(w.automation().isOperationRunning());
    // A failed commit also gives up the token, so the user needs a new preview rather than a
    // second try with the old one.
    EXPECT_FALSE(transaction.holds(prepared.token));
}

// The token comes from the automation's own transaction because `apply` is handed only the
// automation and the token, not a transaction.
TEST(TokenCheckedApply, TheReviewedTextIsPastedOnceUnderItsToken) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelNativeInsertionTransaction& transaction = w.automation().insertions().transaction;
    const ScrivelPreparedInsertion prepared = waitFor(transaction.prepare());
    const AttributedText citation(QStringLiteral("여호와께서"));

    const ScrivelWriteResult result = waitFor(apply(w.automation(), citation, std::nullopt, false, prepared.token));
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed,
                                          QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt}));
    EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 여호와께서 천지를 창조하시니라"));
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());

    // Taken after the first paste, so the comparison below shows that reusing the token posts no
    // further key.
    const size_t keys = w.host.keys.events.size();
    const ScrivelWriteResult again = waitFor(apply(w.automation(), citation, std::nullopt, false, prepared.token));
    EXPECT_EQ(again, (ScrivelWriteResult{ScrivelWriteState::failed,
                                         QStringLiteral("이미 사용했거나 취소된 문서 미리보기입니다. 새 미리보기를 준비해 주세요."),
                                         std::nullopt}));
    EXPECT_EQ(w.host.keys.events.size(), keys);
}

// Both rows ask for formatting taken from the host: a font by name, or the document's line
// spacing. Each must end in the same failure with the document unchanged, instead of a paste that
// looks different from what was reviewed.
TEST(TokenCheckedApply, FormattingItCannotCarryExactlyIsRefusedBeforeThePasteboard) {
    const QString unresolved = QStringLiteral("검토한 인용 서식을 그대로 적용할 수 없어 문서 입력을 중단했습니다.");
    struct Row {
        const char* name;
        std::optional<QString> font;
        bool followsLineSpacing;
    };
    for (const Row& row : {Row{"a host font name", QStringLiteral("함초롬바탕"), false}, Row{"the document's line spacing", std::nullopt, true}}) {
        SCOPED_TRACE(row.name);
        LiveEditorWorld w(kDocument, 4, 4);
        const ScrivelPreparedInsertion prepared = waitFor(w.automation().insertions().transaction.prepare());
        // Counted after the preview, so only pasteboard writes made by `apply` could change the
        // number.
        const size_t writes = w.host.pasteboard.writes.size();
        const ScrivelWriteResult result = waitFor(
            apply(w.automation(), AttributedText(QStringLiteral("여호와께서")), row.font, row.followsLineSpacing, prepared.token));
        EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::failed, unresolved, std::nullopt}));
        EXPECT_EQ(w.host.pasteboard.writes.size(), writes);
        EXPECT_TRUE(w.host.keys.events.empty());
        EXPECT_EQ(w.editor.text(), kDocument);
        EXPECT_FALSE(w.automation().isOperationRunning());
    }
    // The payload itself: one item with plain text and RTF.
    const auto items = tokenCheckedPayload(AttributedText(QStringLiteral("은혜")), std::nullopt, false);
    // Stops the test here if the count is wrong, since the next lines index the first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].dataByType.count(pasteboard_types::rtf), 1u);
    EXPECT_EQ(items[0].dataByType.at(pasteboard_types::plainText), QStringLiteral("은혜").toUtf8());
}

}  // namespace
}  // namespace qm
