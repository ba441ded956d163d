// The AI result sheet over the application model and the AI road's scripted host: the
// checklist of inline suggestions and its counts, a whole proposal, a raw answer without a
// proposal, the busy state, the formatted result column, and which write the apply button
// starts and whether the sheet closes afterwards.
#include "TestSupport.h"
#include "AIProposalRoadWorld.h"
#include "../../AppModelWorld.h"
#include "app/ui/ai-proposals/AIResultComparisonView.h"
#include "app/ui/components/QMSectionHeading.h"
#include "platform/Pasteboard.h"
#include "../AccessibleNames.h"
#include "../EventWaits.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace qm {
namespace {

using test::kDocument;
using test::kReview;


// Drives the sheet through an AppModel whose AI host is scripted: a test sets model properties,
// clicks the sheet's own buttons, then reads labels, model state and the calls the host recorded.
// Sheet builds that world and fills it through openWhole or openInline. The view exists before a
// proposal arrives, so the expectations also depend on it following the model's changes. The texts
// below are compared exactly, so new wording in the view has to be repeated here. The apply test
// must wait for the write to finish before it reads the outcome.
const QString kAnyWhere = u("원문과 결과를 확인한 뒤 LibreOffice Writer에 제안을 표시하세요. 문서가 바뀌면 적용을 중단합니다.");
// Goes with a proposal that carries a currentSelectionToken; one with just its tracked range gets
// kAnyWhere.
const QString kOnSelection =
    u("원문과 결과를 비교하세요. 같은 LibreOffice Writer 문서에서 원문을 선택한 상태로 적용하면 현재 선택한 글을 다시 확인하고 바꿉니다.");
// Expected in three situations here: no suggestion is chosen, the answer has no proposal behind
// it, or a tracked write was not confirmed.
const QString kCopyOnly = u("현재 문서에 적용할 수 없는 결과입니다. 필요한 내용을 확인하고 복사하세요.");
const QString kSomeChosen = u("선택한 제안만 아래 결과와 LibreOffice Writer의 괄호·취소선 표시에 반영됩니다.");
const QString kNoneChosen = u("선택한 제안이 없어 원문을 유지합니다. LibreOffice Writer에 표시할 내용이 없습니다.");

std::vector<StoredPasteboardItem> plainItems(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

// Each instance has its own model and view, so tests that loop over cases build a new one in each
// pass. Member order matters: world and host are ready before the constructor body uses them, and
// on destruction the view goes before the model it was built on.
struct Sheet {
    Sheet() {
        AppServices services = world.services();
        // The host has to be in the services before they are moved into the model. The fixture
        // keeps its own pointer to it, so a test can script the answers and read the calls later.
        services.aiProposalHost = host;
        model = std::make_unique<AppModel>(std::move(services));
        view = std::make_unique<AIResultComparisonView>(*model);
        view->show();
        // The lambda captures this, so a Sheet must not be moved once it is built.
        QObject::connect(view.get(), &AIResultComparisonView::dismissed, [this] { ++dismissals; });
    }
    // A whole-text proposal of 윤문, written at a tracked place of the document.
    void openWhole(const QString& original, const QString& result, bool onSelection = false) {
        PendingAIProposal p;
        p.record.id = QUuid("{0F0E0D0C-0B0A-4908-8706-050403020100}");
        p.record.tool = AIToolKind::polish;
        p.record.kind = AIProposalKind::whole;
        p.record.original = original;
        p.record.result = result;
        p.record.displayedText = result;
        // Counted in UTF-16 units from the start of the text: 빛이 있으라 has six, which gives {0, 6}.
        p.record.originalRange = DocumentTextRange{0, int(original.size())};
        p.record.documentToken = kDocument;
        p.record.originalPasteboardItems = plainItems(original);
        p.attributedText = AttributedText(result);
        p.pasteboardItems = plainItems(result);
        // The token decides which write the apply button offers: with it the one onto the current
        // selection, without it the one at the tracked place.
        if (onSelection) p.currentSelectionToken = kReview;
        // The proposal, the title, both texts and the permission to apply are separate model
        // properties, so they have to be set to match one another. A raw answer is the same state
        // without the proposal.
        model->setPendingAIProposal(p);
        model->setPendingAITitle(u("윤문"));
        model->setPendingAIOriginal(original);
        model->setPendingAIText(result);
        model->setCanApplyPendingAIResult(true);
    }
    // An inline proposal of four suggestions over "하나 둘 셋 넷", the first and third chosen.
    void openInline() {
        AISuggestionSelection s;
        s.original = u("하나 둘 셋 넷");
        // Three shapes in four rows: a replacement with text, a deletion, and in the last row a
        // replacement without any text, which the list must still show, as 수정 with nothing after
        // it.
        s.suggestions = {{u("하나"), u("일"), AIEditSuggestion::Action::replace},
                         {u("둘"), std::nullopt, AIEditSuggestion::Action::delete_},
                         {u("셋"), u("삼"), AIEditSuggestion::Action::replace},
                         {u("넷"), std::nullopt, AIEditSuggestion::Action::replace}};
        // Zero-based positions in suggestions: 0 and 2 choose 하나 to 일 and 셋 to 삼, which gives the
        // text 일 둘 삼 넷 and the count 2/4.
        s.selectedIndices = {0, 2};
        // openWhole fills in the range, token and pasteboard items; the lines after it change what
        // makes the proposal inline. The result is written by hand, so it has to agree with
        // selectedIndices.
        openWhole(s.original, u("일 둘 삼 넷"));
        // This is a copy. Changes to it reach the sheet only when it is set on the model again.
        auto p = *model->pendingAIProposal();
        p.record.kind = AIProposalKind::inline_;
        p.selection = s;
        model->setPendingAIProposal(p);
        model->setPendingAITitle(u("오타·맞춤법 수정"));
    }
    QList<bool> checks() const {
        QList<bool> out;
        for (auto* t : view->suggestionToggles()) out << t->isChecked();
        return out;
    }
    // Asks whether the widget would be visible if the view were, so the answer does not depend on
    // the window itself being on screen.
    bool shown(QWidget* w) const { return w->isVisibleTo(view.get()); }

    test::AppModelWorld world;
    std::shared_ptr<test::ScriptedAIHost> host = std::make_shared<test::ScriptedAIHost>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AIResultComparisonView> view;
    // A count and not a flag, so a sheet that dismisses itself twice for one click fails the test.
    int dismissals = 0;
};

// Each button, for either kind of proposal, is named by what it shows (the apply button
// names the host as this desktop has it).
TEST(AIResultComparisonView, ButtonsAreNamedByWhatTheyShow) {
    // The whole proposal is opened on the selection, so the label 현재 선택한 원문에 적용 is checked as
    // well.
    for (bool inline_ : {true, false}) {
        SCOPED_TRACE(inline_);
        Sheet s;
        if (inline_) s.openInline();
        else s.openWhole(u("하나 둘"), u("일 이"), true);
        // Comparing with an empty list makes a failure print the names that were found.
        EXPECT_EQ(test::buttonsNamedOtherwise(s.view.get()), QStringList());
        EXPECT_EQ(test::hostMisnamed(s.view.get()), QStringList());
    }
}

TEST(AIResultComparisonView, TwoOfFourSuggestionsChosenThenAllCleared) {
    Sheet s;
    s.openInline();
    // The suggestion list makes the sheet 140 taller: 700 here against 560 for a whole proposal.
    EXPECT_EQ(s.view->size(), QSize(860, 700));
    EXPECT_EQ(s.view->heading()->titleLabel()->text(), u("오타·맞춤법 수정"));
    EXPECT_EQ(s.view->heading()->subtitleLabel()->text(), kAnyWhere);
    ASSERT_TRUE(s.shown(s.view->suggestionBlock()));
    EXPECT_FALSE(s.shown(s.view->wholeResultNote()));
    EXPECT_EQ(s.view->suggestionCount()->text(), u("수정 제안 2/4개 선택"));
    EXPECT_EQ(s.view->suggestionNote()->text(), kSomeChosen);
    EXPECT_EQ(s.checks(), (QList<bool>{true, false, true, false}));

    // Each row: what it changes, and its name for a screen reader.
    const struct {
        QString change, name;
        // An invalid colour means the row does not check it; the deletion is the one that requires
        // its red.
        QColor colour;
    } rows[] = {
        {u("수정: 일"), u("수정 제안 1, 원문 하나, 일"), QColor()},
        {u("삭제 제안"), u("수정 제안 2, 원문 둘, 삭제"), QColor(255, 59, 48)},
        {u("수정: 삼"), u("수정 제안 3, 원문 셋, 삼"), QColor()},
        {u("수정: "), u("수정 제안 4, 원문 넷, "), QColor()},
    };
    // The list is taken once and used again after the choice has changed, so the sheet must keep
    // its checkboxes through a click. If it rebuilt the rows, these pointers would dangle.
    const auto toggles = s.view->suggestionToggles();
    // Stops here on a wrong count, because the loop reads indices 0 to 3.
    ASSERT_EQ(toggles.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toggles[i]->accessibleName(), rows[i].name);
        QStringList texts;
        QLabel* change = nullptr;
        // A row's labels are found through the checkbox's parent, so each checkbox needs a row
        // widget of its own; under a shared parent the search would also return the labels of
        // other rows.
        for (auto* l : toggles[i]->parentWidget()->findChildren<QLabel*>()) {
            texts << l->text();
            if (l->text() == rows[i].change) change = l;
        }
        ASSERT_TRUE(change) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(u("원문: ") + QStringList{u("하나"), u("둘"), u("셋"), u("넷")}[i]));
        if (rows[i].colour.isValid()) { EXPECT_EQ(change->palette().color(QPalette::WindowText), rows[i].colour); }
    }

    s.view->deselectAllButton()->click();
    EXPECT_EQ(s.checks(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(s.view->suggestionCount()->text(), u("수정 제안 0/4개 선택"));
    EXPECT_EQ(s.view->suggestionNote()->text(), kNoneChosen);
    // The permission to apply given in openWhole has not been withdrawn; the empty choice alone
    // switches the button off and the subtitle to copy only.
    EXPECT_FALSE(s.view->applyButton()->isEnabled());
    EXPECT_EQ(s.view->heading()->subtitleLabel()->text(), kCopyOnly);

    // A checkbox goes through the model: the result column follows the choice.
    toggles[2]->click();
    EXPECT_EQ(s.checks(), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(s.view->suggestionCount()->text(), u("수정 제안 1/4개 선택"));
    // The text was 일 둘 삼 넷 before. That 하나 is back shows the result is built again from the
    // original with just the chosen suggestions, here index 2.
    EXPECT_EQ(s.model->pendingAIText(), u("하나 둘 삼 넷"));
}

TEST(AIResultComparisonView, AWholeProposalShowsItsNoteAndBothColumns) {
    Sheet s;
    s.openWhole(u("빛이 있으라"), u("빛이 생겨라"));
    EXPECT_EQ(s.view->size(), QSize(860, 560));
    EXPECT_FALSE(s.shown(s.view->suggestionBlock()));
    EXPECT_TRUE(s.shown(s.view->wholeResultNote()));
    EXPECT_EQ(s.view->wholeResultNote()->text(), u("전체 결과 · 이 응답은 개별 수정 선택 없이 한 번에 표시됩니다."));
    EXPECT_TRUE(s.shown(s.view->originalColumn()));
    EXPECT_EQ(s.view->originalText()->toPlainText(), u("빛이 있으라"));
    EXPECT_EQ(s.view->resultText()->toPlainText(), u("빛이 생겨라"));
    EXPECT_EQ(s.view->applyButton()->text(), u("LibreOffice Writer에 제안 표시"));
    // A screen reader says what the button shows.
    EXPECT_EQ(s.view->applyButton()->accessibleName(), u("LibreOffice Writer에 제안 표시"));
    EXPECT_TRUE(s.view->applyButton()->isEnabled());
    EXPECT_TRUE(s.view->copyButton()->isEnabled());

    // An empty original leaves the result column alone; an empty result says it deletes all.
    s.model->setPendingAIOriginal(QString());
    EXPECT_FALSE(s.shown(s.view->originalColumn()));
    auto p = *s.model->pendingAIProposal();
    // The formatted text in the proposal and the plain text in the model are both emptied, so
    // neither can fill the column.
    p.attributedText = AttributedText();
    s.model->setPendingAIProposal(p);
    s.model->setPendingAIText(QString());
    EXPECT_EQ(s.view->resultText()->toPlainText(), u("전체 삭제 제안입니다. 원문 보호를 위해 자동 적용하지 않습니다."));
    // The notice in the column is not a result: there is still nothing to copy.
    EXPECT_FALSE(s.view->copyButton()->isEnabled());
}

TEST(AIResultComparisonView, ARawAnswerWithoutAProposalCanOnlyBeCopied) {
    Sheet s;
    s.model->setPendingAITitle(u("제목 추천"));
    s.model->setPendingAIOriginal(u("설교 원고"));
    s.model->setPendingAIText(u("<b>첫째</b> 제목"));
    s.model->setCanApplyPendingAIResult(false);
    EXPECT_EQ(s.view->size(), QSize(860, 560));
    EXPECT_EQ(s.view->heading()->titleLabel()->text(), u("제목 추천"));
    EXPECT_EQ(s.view->heading()->subtitleLabel()->text(), kCopyOnly);
    EXPECT_FALSE(s.shown(s.view->suggestionBlock()));
    EXPECT_FALSE(s.shown(s.view->wholeResultNote()));
    // Shown as it stands: no markup is read.
    EXPECT_EQ(s.view->resultText()->toPlainText(), u("<b>첫째</b> 제목"));
    EXPECT_FALSE(s.view->applyButton()->isEnabled());
    // A click on a disabled button does nothing in Qt, so without this stop the status check below
    // would fail for a misleading reason.
    ASSERT_TRUE(s.view->copyButton()->isEnabled());
    s.view->copyButton()->click();
    EXPECT_TRUE(s.model->status().startsWith(u("AI 결과를 복사")));

    // Everything cleared elsewhere: the fallbacks.
    s.model->setPendingAITitle(QString());
    // Just the title is emptied; the result text stays in the model, and the heading falls back by
    // itself.
    EXPECT_EQ(s.view->heading()->titleLabel()->text(), u("보관된 AI 결과"));
}

TEST(AIResultComparisonView, BusyDisablesEverythingButCloseAndDiscard) {
    Sheet s;
    s.openInline();
    s.model->setIsBusy(true);
    EXPECT_FALSE(s.view->suggestionBlock()->isEnabled());
    // In Qt a child of a disabled widget counts as disabled too, so disabling the block is enough
    // for this to hold.
    for (auto* t : s.view->suggestionToggles()) EXPECT_FALSE(t->isEnabled());
    EXPECT_FALSE(s.view->selectAllButton()->isEnabled());
    EXPECT_FALSE(s.view->deselectAllButton()->isEnabled());
    EXPECT_FALSE(s.view->copyButton()->isEnabled());
    EXPECT_FALSE(s.view->applyButton()->isEnabled());
    EXPECT_TRUE(s.view->closeButton()->isEnabled());
    EXPECT_TRUE(s.view->discardButton()->isEnabled());
    // The model keeps the result while busy; the sheet only closes.
    s.view->discardButton()->click();
    EXPECT_EQ(s.dismissals, 1);
    EXPECT_TRUE(s.model->pendingAIProposal().has_value());
    // The proposal and its two chosen suggestions are still in the model, so the button must come
    // back without the result being opened again.
    s.model->setIsBusy(false);
    EXPECT_TRUE(s.view->applyButton()->isEnabled());
}

TEST(AIResultComparisonView, CloseAndEscapeKeepTheResultAndDiscardDropsIt) {
    Sheet s;
    QDialog dialog;
    // Inside a dialog the test can see that the sheet closes the window around it as well as
    // sending dismissed.
    s.view->setParent(&dialog);
    dialog.show();
    s.openWhole(u("빛이 있으라"), u("빛이 생겨라"));
    s.view->closeButton()->click();
    EXPECT_EQ(s.dismissals, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s.model->pendingAITitle(), u("윤문"));

    dialog.show();
    s.view->applyButton()->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A key typed by the user arrives as ShortcutOverride and then as KeyPress. sendEvent delivers
    // just the event it is given, so both are made and sent in that order, to a focused button and
    // not to the sheet.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(s.view->applyButton(), &shortcut);
    QApplication::sendEvent(s.view->applyButton(), &escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s.model->pendingAITitle(), u("윤문"));

    dialog.show();
    s.view->discardButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s.model->pendingAITitle(), QString());
    EXPECT_FALSE(s.model->pendingAIProposal());
    // The dialog is declared after the Sheet, so it is destroyed first and would delete the view
    // as its child; the unique_ptr would then delete it again. No early return may come before
    // this line.
    s.view->setParent(nullptr);
}

TEST(AIResultComparisonView, TheApplyButtonChoosesTheWriteAtTheClickAndClosesOnlyWhenTheResultIsGone) {
    // The kind of proposal and the host's answer go in; label, recorded call and closing must
    // follow. Only the confirmed write closes the sheet: after a failed or unconfirmed one the
    // result has to stay available.
    const struct {
        const char* what;
        bool onSelection;
        ScrivelWriteState state;
        QString label, call;
        bool closes;
    } rows[] = {
        {"a confirmed write at the tracked place", false, ScrivelWriteState::confirmed, u("LibreOffice Writer에 제안 표시"),
         u("tracked 빛이 있으라→빛이 생겨라 at 0"), true},
        {"a failed tracked write", false, ScrivelWriteState::failed, u("LibreOffice Writer에 제안 표시"),
         u("tracked 빛이 있으라→빛이 생겨라 at 0"), false},
        {"an unconfirmed tracked write", false, ScrivelWriteState::sentUnconfirmed, u("LibreOffice Writer에 제안 표시"),
         u("tracked 빛이 있으라→빛이 생겨라 at 0"), false},
        {"onto the reviewed selection", true, ScrivelWriteState::sentUnconfirmed, u("현재 선택한 원문에 적용"),
         u("reviewed 빛이 있으라→빛이 생겨라 local=no"), false},
        {"onto the reviewed selection, failed", true, ScrivelWriteState::failed, u("현재 선택한 원문에 적용"),
         u("reviewed 빛이 있으라→빛이 생겨라 local=no"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Sheet s;
        s.openWhole(u("빛이 있으라"), u("빛이 생겨라"), row.onSelection);
        EXPECT_EQ(s.view->heading()->subtitleLabel()->text(), row.onSelection ? kOnSelection : kAnyWhere);
        EXPECT_EQ(s.view->applyButton()->text(), row.label);
        const ScrivelWriteResult answer{row.state, u("결과"), text::Utf16Range{0, 6}};
        // Both writes get the same answer, so taking the wrong one shows up in the recorded call.
        s.host->tracked = answer;
        s.host->reviewed = answer;
        s.view->applyButton()->click();
        // The click only starts the write. Waiting for the call alone could end while the model is
        // still busy with it, and waiting for the idle state alone could end before the write has
        // begun.
        ASSERT_TRUE(test::waitUntil([&] { return !s.host->calls.isEmpty() && !s.model->isBusy(); }));
        ASSERT_TRUE(test::settleBackgroundWork());  // what the result set going has happened
        EXPECT_EQ(s.host->calls.value(0), row.call);
        EXPECT_EQ(s.dismissals, row.closes ? 1 : 0);
        EXPECT_EQ(s.model->pendingAITitle().isEmpty(), row.closes);
        if (!row.closes && !row.onSelection) {
            // Left open on the blocked result: copy only.
            EXPECT_EQ(s.view->heading()->subtitleLabel()->text(), kCopyOnly);
            EXPECT_FALSE(s.view->applyButton()->isEnabled());
        }
    }
}

TEST(AIResultComparisonView, TheResultColumnKeepsTheProposalsFormatsWithoutReadingMarkup) {
    Sheet s;
    s.openWhole(u("빛"), u("x"));
    TextAttributes purple;
    purple.foregroundColor = TextColor{175, 82, 222, 255};
    purple.font = TextFont{QString(), 14, true, false};
    TextAttributes struck;
    struck.strikethroughStyle = 1;
    AttributedText text(u("빛이 "));
    text.appendText(u("<i>생겨라</i>"), purple);
    text.appendText(u("\n있으라"), struck);
    auto p = *s.model->pendingAIProposal();
    // The plain result remains x, so finding the longer text in the column shows that it is filled
    // from the attributed text.
    p.attributedText = text;
    s.model->setPendingAIProposal(p);

    QTextDocument* doc = s.view->resultText()->document();
    EXPECT_EQ(doc->toPlainText(), u("빛이 <i>생겨라</i>\n있으라"));
    const struct {
        int position;
        QColor colour;
        bool bold, struckOut;
    } rows[] = {
        {1, QColor(), false, false},
        {5, QColor(175, 82, 222), true, false},
        {int(doc->toPlainText().indexOf(u("있"))) + 1, QColor(), false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.position);
        QTextCursor cursor(doc);
        cursor.setPosition(row.position);
        // charFormat describes the character before the cursor: position 5 reads index 4, the i
        // inside the first tag, and the purple run starts at index 3. The third row adds 1 for the
        // same reason, to read 있 itself.
        const QTextCharFormat f = cursor.charFormat();
        if (row.colour.isValid()) { EXPECT_EQ(f.foreground().color(), row.colour); }
        EXPECT_EQ(f.font().bold(), row.bold);
        EXPECT_EQ(f.fontStrikeOut(), row.struckOut);
    }
    // The newline starts a second paragraph.
    EXPECT_EQ(doc->blockCount(), 2);
}

// On a small screen the sheet keeps within the room the screen leaves for it (its columns
// scroll); with room enough it keeps its own size.
TEST(AIResultComparisonView, KeepsWithinTheRoomTheScreenLeaves) {
    // The expected height is the smaller of the sheet's own and the room's: 700 in 612 gives 612,
    // 560 in 612 stays 560, 700 in 680 gives 680, and 700 in 1400 stays 700. Each room is wider
    // than 860, so the width does not change.
    const struct {
        QSize room;
        bool suggestions;
        QSize size;
    } rows[] = {
        {QSize(1008, 612), true, QSize(860, 612)},
        {QSize(1008, 612), false, QSize(860, 560)},
        {QSize(1350, 680), true, QSize(860, 680)},
        {QSize(2700, 1400), true, QSize(860, 700)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.room.width()) + "x" + std::to_string(row.room.height()));
        Sheet s;
        if (row.suggestions) s.openInline();
        else s.openWhole(u("하나 둘"), u("일 이"));
        // Passing the room as a property makes the test independent of the machine's screen. It is
        // set after the proposal is open, so the sheet has to resize on this change alone.
        s.view->setProperty("screenRoom", row.room);
        EXPECT_EQ(s.view->size(), row.size);
        // The room holds when the proposal changes.
        s.model->setIsBusy(true);
        EXPECT_EQ(s.view->size(), row.size);
    }
}

}  // namespace
}  // namespace qm
