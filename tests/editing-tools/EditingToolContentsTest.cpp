// The tool contents offscreen: the two grids and their headings, the search typed into the
// field with cards kept across keystrokes, the empty states, the usage warning, the grid's
// columns, and the AI proposal bar and connection strip over the AI cards.
#include "TestSupport.h"
#include "AppModelWorld.h"
#include "ui/EventWaits.h"
#include "ai/KeychainClient.h"
#include "ai/KeychainStorage.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMSearchField.h"
#include "app/ui/components/QMSectionHeading.h"
#include "app/ui/editing-tools/AIConnectionNotice.h"
#include "app/ui/editing-tools/AIProposalActionBar.h"
#include "app/ui/editing-tools/EditingToolCardParts.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "app/ui/editing-tools/EditingToolGridLayout.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/FakeClock.h"
#include "suite-ui/VantorActivityIndicator.h"
#include "templates/LibraryUsagePersisting.h"
#include "templates/LibraryUsageStore.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>

namespace qm {
namespace {

using L = LocalEditingTool;
using A = AIToolKind;
using Section = EditingLibrarySection;


// Fixed ids let the tables below name a section with Section::folder before the Contents holding
// that folder has been built.
const QUuid kContentsA("{0000000a-0000-4000-8000-00000000000a}");
const QUuid kContentsB("{0000000b-0000-4000-8000-00000000000b}");
const QUuid kContentsC("{0000000c-0000-4000-8000-00000000000c}");
const QUuid kContentsD("{0000000d-0000-4000-8000-00000000000d}");

// A: two local tools and 윤문; B ("번역과 요청"): one local tool, 번역 and 제목 추천; C: empty;
// D: AI tools only.
EditingToolLayout contentsLayout() {
    // The expected lists in the tests repeat the order of folders and tools given here: three
    // local tools, then four AI tools, seven cards for the whole library. A tool added or moved
    // here changes those lists and the counts checked below.
    EditingToolLayout layout;
    layout.folders = {
        {kContentsA, u("설교 다듬기"), u("folder"), {L::collapseSpaces, L::trimLines}, {A::polish}},
        {kContentsB, u("번역과 요청"), u("folder"), {L::joinLines}, {A::translate, A::titles}},
        {kContentsC, u("빈 폴더"), u("folder"), {}, {}},
        {kContentsD, u("AI만"), u("folder"), {}, {A::shorten}},
    };
    return layout;
}

// A usage record that could not be read: the store locks and says so until it is reset.
class UnreadableUsage final : public LibraryUsagePersisting {
public:
    std::optional<QByteArray> read() override {
        throw LibraryUsagePersistenceError(LibraryUsagePersistenceError::Kind::invalidStoredValue);
    }
    // Drops the bytes without throwing, so a store over this record meets a read failure but no
    // write failure when it is reset.
    void write(const QByteArray&) override {}
};

// One tool contents view with the objects it stands on. Members are destroyed in reverse order, so
// the view goes before the workspace, and the workspace before the clock, the usage store and the
// model that were handed to it by reference. Keep that order when adding a member.
struct Contents {
    explicit Contents(bool unreadableUsage = false, std::shared_ptr<KeychainStorage> keychain = nullptr) {
        AppServices services = app.services();
        // Replaces whatever keychain the world's services carry, even with null, so only a test
        // that passes a storage has one.
        services.keychain = std::move(keychain);
        model = std::make_unique<AppModel>(std::move(services));
        // The layout is set before the workspace and the view are built, so both start with the
        // test folders in place.
        model->setEditingToolLayout(contentsLayout());
        if (unreadableUsage)
            usage = std::make_unique<LibraryUsageStore>(std::make_unique<UnreadableUsage>(), LibraryUsageStore::standardRecentLimit);
        else
            usage = LibraryUsageStore::overDefaults(*usageDefaults);
        // The position callbacks here and in the view return a constant, so no result depends on
        // where the pointer happens to be.
        ws = std::make_unique<EditingToolsWorkspace>(*model, *usage, clock, [] { return QPointF(-1000, -1000); });
        ws->setSelectedSection(Section::all());
        view = std::make_unique<EditingToolContents>(*model, *ws, clock, [] { return QPoint(-1000, -1000); });
        view->resize(980, 700);
        view->show();
        // Lets the events posted by showing the view run, so a test starts from a view that has
        // been laid out once.
        QCoreApplication::processEvents();
    }
    QStringList shownIDs() const {
        QStringList ids;
        for (auto* c : view->cards()) ids << c->item().id();
        return ids;
    }
    // Reads the cards out of the layout itself rather than from the view's own list, so a card put
    // in the wrong grid is noticed. Each item must be a card frame, since the cast is used without
    // a check.
    QStringList gridIDs(EditingToolGridLayout* grid) const {
        QStringList ids;
        for (int i = 0; i < grid->count(); ++i)
            ids << qobject_cast<EditingToolCardFrame*>(grid->itemAt(i)->widget())->item().id();
        return ids;
    }
    // Asks whether the widget would show if the view does. It stays true for a widget scrolled out
    // of sight and turns false once the widget or a parent below the view is hidden.
    bool shown(QWidget* w) const { return w->isVisibleTo(view.get()); }

    test::AppModelWorld app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<UserDefaults> usageDefaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    std::unique_ptr<LibraryUsageStore> usage;
    FakeClock clock;
    std::unique_ptr<EditingToolsWorkspace> ws;
    std::unique_ptr<EditingToolContents> view;
};

// Sends one key press per character straight to the widget, with no key code, as a line edit
// inserts the event's text. sendEvent returns after the press is handled, so a two-character word
// makes two edits, "번" and then "번역", and no focus or input method is needed.
void contentsTypeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

TEST(EditingToolContents, LocalAndAIToolsStandInTheirOwnGridsUnderTheirHeadings) {
    const struct {
        const char* what;
        Section section;
        QStringList local, ai;
    } rows[] = {
        {"every tool", Section::all(), {u("local:collapseSpaces"), u("local:trimLines"), u("local:joinLines")}, {u("ai:윤문"), u("ai:번역"), u("ai:제목 추천"), u("ai:글자 수 줄이기")}},
        {"a folder of both kinds", Section::folder(kContentsB), {u("local:joinLines")}, {u("ai:번역"), u("ai:제목 추천")}},
        {"AI tools only", Section::folder(kContentsD), {}, {u("ai:글자 수 줄이기")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new view for each row, so no card or selection is left over from the row before.
        Contents c;
        c.ws->setSelectedSection(row.section);
        EXPECT_EQ(c.gridIDs(c.view->localGridLayout()), row.local);
        EXPECT_EQ(c.gridIDs(c.view->aiGridLayout()), row.ai);
        // A heading and its grid show exactly when the row expects tools of that kind, so the row
        // with AI tools only also checks that the local half hides.
        EXPECT_EQ(c.shown(c.view->localHeading()), !row.local.isEmpty());
        EXPECT_EQ(c.shown(c.view->localGrid()), !row.local.isEmpty());
        // The casts give the list a single element type, which a braced list in a range-for needs.
        // These four widgets show and hide together.
        for (QWidget* w : {c.view->aiSection(), static_cast<QWidget*>(c.view->proposalActions()),
                           static_cast<QWidget*>(c.view->connectionNotice()), c.view->aiGrid()})
            EXPECT_EQ(c.shown(w), !row.ai.isEmpty());
        EXPECT_FALSE(c.view->emptyState());
    }
    // Local tools only: no AI heading, bar, strip or grid.
    Contents c;
    c.ws->setSearchText(u("공백"));
    EXPECT_EQ(c.shownIDs(), (QStringList{u("local:collapseSpaces"), u("local:trimLines")}));
    EXPECT_TRUE(c.shown(c.view->localHeading()));
    EXPECT_FALSE(c.shown(c.view->aiSection()));
    EXPECT_FALSE(c.shown(c.view->connectionNotice()));
    EXPECT_EQ(c.view->localHeading()->text(), u("문서 도구"));
}

TEST(EditingToolContents, TypingSearchesAndKeepsTheCardsItAlreadyShowed) {
    Contents c;
    c.ws->setSelectedSection(Section::folder(kContentsA));
    EXPECT_EQ(c.view->heading()->titleLabel()->text(), u("설교 다듬기"));
    EXPECT_EQ(c.view->searchField()->field()->placeholderText(), u("모든 폴더의 도구 검색"));
    // Pointers, not ids: the test compares card identity later on.
    const QList<EditingToolCardFrame*> before = c.view->cards();
    ASSERT_EQ(before.size(), 3);
    // Local cards come before AI cards, so index 2 of folder A, after its two local tools, is its
    // one AI tool.
    EditingToolCardFrame* polish = before[2];

    contentsTypeInto(c.view->searchField()->field(), u("번역"));
    EXPECT_EQ(c.ws->searchText, u("번역"));
    EXPECT_EQ(c.view->heading()->titleLabel()->text(), u("전체 검색 결과"));
    // The search leaves folder A. Folder B has the word in its title, which brings in joinLines
    // and 제목 추천 although their own names lack it. 윤문 sits in folder A, whose title lacks the word
    // too, so its match comes from other text than its name or folder.
    EXPECT_EQ(c.shownIDs(), (QStringList{u("local:joinLines"), u("ai:윤문"), u("ai:번역"), u("ai:제목 추천")}));
    EXPECT_EQ(c.view->cards()[1], polish);  // the same card, not a new one

    // Clearing the text brings back the folder selected before, as the search did not change the
    // selected section.
    c.view->searchField()->setText(QString());
    EXPECT_EQ(c.view->heading()->titleLabel()->text(), u("설교 다듬기"));
    // The two local cards did not match the search and were off the list, yet the same pointers
    // return in the same order, so cards are kept while they are filtered out.
    EXPECT_EQ(c.view->cards(), before);

    // A search set by the screen shows in the field.
    c.ws->setSearchText(u("제목"));
    EXPECT_EQ(c.view->searchField()->text(), u("제목"));
    EXPECT_EQ(c.shownIDs(), (QStringList{u("ai:제목 추천")}));
}

// Cards come back laid out at the width left once the scroll bar shows: equal columns with
// 12-point gaps across their grid, rows without overlap, each wrapping text inside its card
// and as tall as a plain label with its text needs at the width it got, the two sample
// columns side by side from the same top.
// True when every word-wrapped label of the visible cards is as tall as its text at its width:
// the cards' own layouts have caught up with the grid's last width.
bool editingToolCardLabelsFit(EditingToolContents* view) {
    for (EditingToolGridLayout* grid : {view->localGridLayout(), view->aiGridLayout()}) {
        // A hidden grid is not laid out, so its labels may still have the heights of an earlier
        // width and would keep the wait from ending.
        if (!grid->parentWidget()->isVisible()) continue;
        for (int i = 0; i < grid->count(); ++i) {
            for (auto* label : grid->itemAt(i)->widget()->findChildren<QLabel*>()) {
                if (!label->wordWrap()) continue;
                // A fresh label with the same text, font and wrapping tells the height needed at
                // this width, free of the card's layout.
                QLabel plain(label->text());
                plain.setFont(label->font());
                plain.setWordWrap(true);
                // The maximum height caps the need: a text that needs 60 in a label limited to 48
                // fits at 48.
                if (label->height() != std::min(plain.heightForWidth(label->width()), label->maximumHeight())) return false;
            }
        }
    }
    return true;
}

TEST(EditingToolContents, CardsThatComeBackAreLaidOutAtTheWidthTheyKeep) {
    Contents c;
    // A low window, so that the scroll bar can come and go as the searches change the number of
    // cards.
    c.view->resize(980, 380);
    // On a real window system the new size arrives a few turns of the event loop later.
    ASSERT_TRUE(test::waitUntil([&] { return c.view->size() == QSize(980, 380); }));
    const QList<EditingToolCardFrame*> all = c.view->cards();
    ASSERT_EQ(all.size(), 7);
    // The empty query comes last, so cards the first two searches filtered out have to come back
    // and be laid out again.
    for (const QString& query : {u("줄"), u("제목"), QString()}) {
        SCOPED_TRACE(query.toStdString());
        c.ws->setSearchText(query);
        QCoreApplication::processEvents();
        if (query.isEmpty()) { EXPECT_EQ(c.view->cards(), all); }  // the same cards again
        QScrollArea* scroll = c.view->scrollArea();
        // The scroll bar shows exactly when the list is taller, and the list takes the width left.
        EXPECT_TRUE(test::waitUntil([&] {
            // Compares two yes-or-no answers, so it holds both with a bar that is needed and with
            // no bar and a list that fits. The width is part of the wait because the bar takes its
            // room from the viewport.
            return scroll->verticalScrollBar()->isVisible() == (c.view->listContent()->height() > scroll->viewport()->height()) &&
                   c.view->listContent()->width() == scroll->viewport()->width();
        }));
        // A scroll bar that came or went changes the width once more; the cards follow it a
        // few turns of the event loop later on a real window system.
        EXPECT_TRUE(test::waitUntil([&] { return editingToolCardLabelsFit(c.view.get()); }));
        for (EditingToolGridLayout* grid : {c.view->localGridLayout(), c.view->aiGridLayout()}) {
            QWidget* owner = grid->parentWidget();
            if (!owner->isVisible()) continue;
            const int width = owner->width();
            // The list keeps 44 points of the viewport's width for its side margins.
            EXPECT_EQ(width, scroll->viewport()->width() - 44);
            // Columns are at least 300 wide with gaps of 12, so n of them need 312n − 12. A
            // viewport of 980 leaves 936, and 948 / 312 gives 3 columns. A scroll bar taking 13
            // points leaves 923, and 935 / 312 gives 2, which is why the width must have settled
            // before this is worked out.
            const int columns = std::max(1, (width + 12) / 312);
            // Whole-number division: 936 with 3 columns gives (936 − 24) / 3 = 304, and any
            // remainder stays unused at the right.
            const int columnWidth = (width - 12 * (columns - 1)) / columns;
            int rowTop = 0;
            for (int i = 0; i < grid->count(); ++i) {
                QWidget* card = grid->itemAt(i)->widget();
                SCOPED_TRACE(i);
                // QRect's bottom is the last row of points inside, so 1 is added before the gap: a
                // card at 0 with height 130 has bottom 129, and the next row starts at 142. The
                // last card of the row above stands for the whole row, which holds only if it
                // reaches the row's bottom.
                if (i % columns == 0 && i > 0) rowTop = grid->itemAt(i - 1)->widget()->geometry().bottom() + 1 + 12;
                // The height is taken from the card itself, so this line checks position and width
                // only. The label checks below cover the height of the text.
                EXPECT_EQ(card->geometry(), QRect((i % columns) * (columnWidth + 12), rowTop, columnWidth, card->height()));
                // The two sample columns start at the same height.
                QLabel *before = nullptr, *after = nullptr;
                for (auto* label : card->findChildren<QLabel*>()) {
                    if (label->text() == u("작업 전")) before = label;
                    if (label->text() == u("작업 후")) after = label;
                }
                if (before || after) {
                    // A card has both sample columns or neither. One without the other ends the
                    // test here, before the missing label is used.
                    ASSERT_TRUE(before && after);
                    // The labels may sit in nested widgets, so their tops are compared in the
                    // card's coordinates.
                    EXPECT_EQ(before->mapTo(card, QPoint()).y(), after->mapTo(card, QPoint()).y());
                }
                for (auto* label : card->findChildren<QLabel*>()) {
                    if (!label->wordWrap()) continue;
                    // Takes the label's right edge in the card's coordinates and asks for at least
                    // 13 points to its right: in a card 304 wide, a label may end at 291 at most.
                    EXPECT_LE(label->mapTo(card, QPoint(label->width(), 0)).x(), card->width() - 13);
                    QLabel plain(label->text());
                    plain.setFont(label->font());
                    plain.setWordWrap(true);
                    // The same measure as the wait above, repeated per label so that a failure
                    // gives the two heights and the card's index instead of only a timeout.
                    EXPECT_EQ(label->height(), std::min(plain.heightForWidth(label->width()), label->maximumHeight()));
                }
            }
        }
    }
}

TEST(EditingToolContents, EmptyStatesReplaceBothGrids) {
    // A search decides the text ahead of the section: favorites alone give the favorites hint,
    // while favorites with a search that finds nothing give the no-results text. Nothing is marked
    // or used in a new Contents, so favorites and recent start out empty.
    const struct {
        Section section;
        const char* search;
        QString title, detail;
    } rows[] = {
        {Section::folder(kContentsC), "", u("폴더가 비어 있습니다"), u("다른 폴더의 도구를 이 폴더로 이동할 수 있습니다.")},
        {Section::favorites(), "", u("즐겨찾는 도구가 없습니다"), u("도구 카드의 별표를 눌러 여기에 모아 둘 수 있습니다.")},
        {Section::recent(), "", u("최근 사용한 도구가 없습니다"), u("도구 작업이 성공적으로 끝나면 최근 사용에 표시됩니다.")},
        {Section::all(), "찬송가", u("검색 결과가 없습니다"), u("다른 이름, 설명 또는 폴더 이름으로 검색해 보세요.")},
        {Section::favorites(), "찬송가", u("검색 결과가 없습니다"), u("다른 이름, 설명 또는 폴더 이름으로 검색해 보세요.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        Contents c;
        c.ws->setSelectedSection(row.section);
        c.ws->setSearchText(u(row.search));
        // Fetched after both changes, since the empty state exists only while there are no tools
        // to show.
        QMEmptyState* empty = c.view->emptyState();
        ASSERT_TRUE(empty);
        EXPECT_TRUE(c.shown(empty));
        EXPECT_EQ(empty->titleLabel()->text(), row.title);
        EXPECT_EQ(empty->detailLabel()->text(), row.detail);
        EXPECT_GE(empty->minimumHeight(), 380);
        EXPECT_TRUE(c.view->cards().isEmpty());
        // The AI section is in the list because its heading, bar and strip must go along with the
        // grids.
        for (QWidget* w : {static_cast<QWidget*>(c.view->localHeading()), c.view->localGrid(), c.view->aiSection(), c.view->aiGrid()})
            EXPECT_FALSE(c.shown(w));
    }
    // Tools again: the empty state goes.
    Contents c;
    c.ws->setSelectedSection(Section::folder(kContentsC));
    ASSERT_TRUE(c.view->emptyState());
    c.ws->setSelectedSection(Section::folder(kContentsA));
    EXPECT_FALSE(c.view->emptyState());
    // The three cards of folder A are back, so the grids fill again after an empty state.
    EXPECT_EQ(c.shownIDs().size(), 3);
}

TEST(EditingToolContents, TheUsageWarningNamesTheErrorAndAsksForTheReset) {
    Contents healthy;
    EXPECT_FALSE(healthy.shown(healthy.view->usageWarning()));

    // The store meets the read error, and the warning is expected as soon as the view stands.
    Contents c(true);
    ASSERT_TRUE(c.shown(c.view->usageWarning()));
    const QString message = u("즐겨찾기와 최근 사용 기록을 읽지 못했습니다. 기존 기록은 그대로 두었습니다.");
    EXPECT_EQ(c.view->usageWarningLabel()->text(), message);
    EXPECT_EQ(c.view->usageWarningLabel()->accessibleName(), u("사용 기록 저장 오류. ") + message);
    // Counts the signal, so a click that sent it twice would fail too.
    int asked = 0;
    QObject::connect(c.view.get(), &EditingToolContents::usageResetRequested, [&] { ++asked; });
    c.view->usageResetButton()->click();
    EXPECT_EQ(asked, 1);
    // The click only asks: it sends the signal and raises the workspace's flag, while the record
    // stays locked.
    EXPECT_TRUE(c.ws->showUsageResetConfirmation);
    EXPECT_TRUE(c.shown(c.view->usageWarning()));  // the confirmation decides
    ASSERT_TRUE(c.usage->resetAfterPersistenceError());
    // Checked without turning the event loop, so the view has to hear of the reset during the call
    // itself.
    EXPECT_FALSE(c.shown(c.view->usageWarning()));
}

TEST(EditingToolContents, ColumnsShareTheWidthWithTwelvePointGaps) {
    // This widget is never shown and each geometry is set by hand, so the results depend on the
    // layout alone.
    QWidget grid;
    auto* layout = new EditingToolGridLayout(&grid);
    QList<QWidget*> cards;
    for (int h : {130, 150, 120}) {
        auto* card = new QWidget(&grid);
        // With fixed heights a card keeps its own height in a taller row, which lets the table
        // tell a row's height from a card's.
        card->setFixedHeight(h);
        layout->addWidget(card);
        cards << card;
    }
    const struct {
        int width;
        QList<QRect> geometry;
        int height;
    } rows[] = {
        // One column: 611 is one point short of two.
        {611, {{0, 0, 611, 130}, {0, 142, 611, 150}, {0, 304, 611, 120}}, 424},
        // Two columns of (624 − 12) / 2; the row is as tall as its tallest card.
        {624, {{0, 0, 306, 130}, {318, 0, 306, 150}, {0, 162, 306, 120}}, 282},
        // Three columns of (1000 − 24) / 3.
        {1000, {{0, 0, 325, 130}, {337, 0, 325, 150}, {674, 0, 325, 120}}, 150},
        // Narrower than a column: one, squeezed.
        {200, {{0, 0, 200, 130}, {0, 142, 200, 150}, {0, 304, 200, 120}}, 424},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        // The height is the tallest card of each row plus the gaps between rows. One column gives
        // 130 + 12 + 150 + 12 + 120 = 424, two give 150 + 12 + 120 = 282, and three give 150.
        EXPECT_EQ(layout->heightForWidth(row.width), row.height);
        // At 1000 the three columns of 325 and two gaps take 999, so the last point stays empty at
        // the right.
        layout->setGeometry(QRect(0, 0, row.width, row.height));
        for (int i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->geometry(), row.geometry[i]) << i;
    }
}

TEST(EditingToolContents, TheProposalBarFollowsTheHistoryModeAndBusyState) {
    using Mode = std::optional<AIApplicationHistoryMode>;
    const struct {
        Mode mode;
        bool third;
        QString title, symbol;
    } rows[] = {
        {std::nullopt, false, QString(), QString()},
        {AIApplicationHistoryMode::undo, true, u("AI 제안 되돌리기"), u("arrow.uturn.backward")},
        {AIApplicationHistoryMode::redo, true, u("AI 제안 다시 적용"), u("arrow.uturn.forward")},
    };
    // One view serves all the rows, so the bar has to follow each change of mode rather than only
    // its state at the start.
    Contents c;
    AIProposalActionBar* bar = c.view->proposalActions();
    EXPECT_EQ(bar->applyWholeButton()->text(), u("전체 수정 제안 적용"));
    EXPECT_EQ(bar->applyInlineButton()->text(), u("괄호 수정사항 적용"));
    for (const auto& row : rows) {
        c.model->setAiHistoryMode(row.mode);
        EXPECT_TRUE(bar->applyWholeButton()->isVisibleTo(bar));
        EXPECT_TRUE(bar->applyInlineButton()->isVisibleTo(bar));
        // Only the history button comes and goes. The two apply buttons stay in place in each
        // mode.
        EXPECT_EQ(bar->historyButton()->isVisibleTo(bar), row.third);
        if (row.third) {
            EXPECT_EQ(bar->historyButton()->text(), row.title);
            EXPECT_EQ(bar->historyButton()->accessibleName(), row.title);
            EXPECT_EQ(bar->historyButton()->property("symbol").toString(), row.symbol);
        }
        c.model->setIsBusy(true);
        EXPECT_FALSE(bar->applyWholeButton()->isEnabled());
        EXPECT_FALSE(bar->applyInlineButton()->isEnabled());
        // Holds for the row without a history mode as well, where the button is hidden but still
        // has to be disabled.
        EXPECT_FALSE(bar->historyButton()->isEnabled());
        c.model->setIsBusy(false);
        EXPECT_TRUE(bar->applyWholeButton()->isEnabled());
    }
    // The buttons start the model's commands, which answer on the status line.
    c.model->setAiHistoryMode(std::nullopt);
    bar->applyWholeButton()->click();
    // Gives the command a turn of the event loop, so an answer that comes later than the click is
    // on the status line when it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.model->status(), u("적용할 최근 보라색 제안이 없습니다."));
    bar->applyInlineButton()->click();
    QCoreApplication::processEvents();
    // There is no proposal in this model, so both commands refuse, each with its own words. The
    // different texts show that the two buttons are not wired to the same command.
    EXPECT_EQ(c.model->status(), u("적용할 최근 빨간색 괄호 제안이 없습니다."));
}

// One case for the strip: the model values to set, then what the strip must show. The rows are
// filled by position, so a new field needs a value at the same place in each row.
struct StripState {
    const char* what;
    const char* provider;
    bool account, key, testing, connecting, busy;
    QString title, symbol;
    bool checkEnabled;
};

TEST(EditingToolContents, TheConnectionStripSaysWhichProviderIsReadyAndWhenItCanBeChecked) {
    const QString ready = u("checkmark.seal.fill"), warning = u("exclamationmark.triangle.fill");
    // The provider is matched by its exact spelling: "chatGPT" is judged by the account, while
    // "chatgpt" and "claude" are judged by the saved key. Without an account the ChatGPT check
    // stays enabled, whereas a missing API key disables it. A running check or login, or a busy
    // model, disables the button but leaves title and symbol alone.
    const StripState rows[] = {
        {"API key saved", "apiKey", false, true, false, false, false, u("OpenAI API 키 연결 준비됨"), ready, true},
        {"API key missing", "apiKey", false, false, false, false, false, u("OpenAI API 키 설정 필요"), warning, false},
        {"unknown provider judged by the key", "claude", true, false, false, false, false, u("OpenAI API 키 설정 필요"),
         warning, false},
        {"unknown provider with a key", "chatgpt", false, true, false, false, false, u("OpenAI API 키 연결 준비됨"), ready,
         true},
        {"ChatGPT signed in", "chatGPT", true, false, false, false, false, u("ChatGPT 계정 연결 준비됨"), ready, true},
        {"ChatGPT without an account may still check", "chatGPT", false, true, false, false, false,
         u("ChatGPT 계정 설정 필요"), warning, true},
        {"a check running", "chatGPT", true, false, true, false, false, u("ChatGPT 계정 연결 준비됨"), ready, false},
        {"a login running", "chatGPT", true, false, false, true, false, u("ChatGPT 계정 연결 준비됨"), ready, false},
        {"busy", "apiKey", false, true, false, false, true, u("OpenAI API 키 연결 준비됨"), ready, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Contents c;
        AIConnectionNotice* strip = c.view->connectionNotice();
        c.model->setAiProviderRawValue(u(row.provider));
        c.model->setChatGPTAccount(row.account ? std::optional(ChatGPTAccount{u("pastor@example.org"), u("plus")})
                                               : std::nullopt);
        c.model->setAiHasSavedAPIKey(row.key);
        c.model->setIsTestingAIConnection(row.testing);
        c.model->setIsConnectingChatGPT(row.connecting);
        c.model->setIsBusy(row.busy);
        // Read straight after the setters with no turn of the event loop, so the strip has to
        // update as the model changes.
        EXPECT_EQ(strip->titleLabel()->text(), row.title);
        EXPECT_EQ(strip->statusSymbolName(), row.symbol);
        EXPECT_EQ(strip->checkButton()->isEnabled(), row.checkEnabled);
        EXPECT_EQ(strip->checkProgress()->isVisibleTo(strip), row.testing);
        // While a check runs the button has no text and the progress indicator shows instead.
        EXPECT_EQ(strip->checkButton()->text(), row.testing ? QString() : u("연결 확인"));
        // The settings stay within reach in each state, also when the model is busy or the check
        // is disabled.
        EXPECT_TRUE(strip->settingsButton()->isEnabled());
    }
}

TEST(EditingToolContents, TheCheckResultLineIsGreenOnlyForASuccess) {
    // Only a message that begins with the success words is green: the row with a leading space is
    // red. The row without a message comes last, so it also shows that a line already on screen
    // goes away. Its colour is not compared.
    const struct {
        std::optional<QString> message;
        QColor colour;
    } rows[] = {
        {u("연결 성공 · gpt-5-mini"), AIConnectionNotice::green},
        {u("연결 실패 · 키가 올바르지 않습니다."), AIConnectionNotice::red},
        {u("ChatGPT 계정에 연결해 주세요."), AIConnectionNotice::red},
        {u(" 연결 성공"), AIConnectionNotice::red},
        {std::nullopt, QColor()},
    };
    Contents c;
    AIConnectionNotice* strip = c.view->connectionNotice();
    for (const auto& row : rows) {
        c.model->setAiConnectionMessage(row.message);
        EXPECT_EQ(strip->messageLabel()->isVisibleTo(strip), row.message.has_value());
        if (!row.message) continue;
        EXPECT_EQ(strip->messageLabel()->text(), *row.message);
        // Plain text keeps a message that contains markup from being rendered as rich text, which
        // a label would otherwise detect by itself.
        EXPECT_EQ(strip->messageLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(strip->messageLabel()->palette().color(QPalette::WindowText), row.colour);
    }
}

TEST(EditingToolContents, TheStripAsksForTheKeyEachTimeItIsShownAndOpensTheSettings) {
    // Atomic because the lookup runs on a background thread while the test reads the count. It is
    // declared before the Contents so that it outlives the view whose lookups count in it.
    std::atomic_int asked = 0;
    KeychainClient client;
    client.contains = [&] {
        ++asked;
        return KeychainStatus::itemNotFound;
    };
    // Both ways of storing succeed, so the key set further down is accepted.
    client.update = client.add = [](const QByteArray&) { return KeychainStatus::success; };
    auto keychain = std::make_shared<KeychainStorage>(client, std::function<bool()>{});
    Contents c(false, keychain);
    AIConnectionNotice* strip = c.view->connectionNotice();
    c.model->setAiProviderRawValue(u("apiKey"));
    ASSERT_TRUE(test::waitUntil([&] { return asked == 1; }, 5000));
    // The count goes up before the lookup returns, so the answer may still be on its way to the
    // model. Waiting here makes the next checks read the state after it.
    ASSERT_TRUE(test::settleBackgroundWork());
    EXPECT_FALSE(c.model->aiHasSavedAPIKey());
    EXPECT_EQ(strip->titleLabel()->text(), u("OpenAI API 키 설정 필요"));
    EXPECT_FALSE(strip->checkButton()->isEnabled());

    // A key saved elsewhere (the settings window) shows once the strip is shown again.
    keychain->setAPIKey(u("sk-test"));
    ASSERT_TRUE(test::settleBackgroundWork());
    // Saving alone does not reach the model. It learns of the key only from the next lookup.
    EXPECT_FALSE(c.model->aiHasSavedAPIKey());
    c.ws->setSearchText(u("공백"));  // no AI tools: the strip hides
    EXPECT_FALSE(strip->isVisible());
    // Clearing the search brings the AI cards and the strip back, and that showing starts the new
    // lookup.
    c.ws->setSearchText(QString());
    ASSERT_TRUE(test::waitUntil([&] { return c.model->aiHasSavedAPIKey(); }, 5000));
    EXPECT_EQ(strip->titleLabel()->text(), u("OpenAI API 키 연결 준비됨"));
    EXPECT_EQ(strip->statusSymbolName(), u("checkmark.seal.fill"));
    EXPECT_TRUE(strip->checkButton()->isEnabled());

    // Cleared first, so the true read below can only come from the click.
    c.model->setRequestsSettings(false);
    strip->settingsButton()->click();
    EXPECT_TRUE(c.model->requestsSettings());
}

TEST(EditingToolContents, AnswerArrivingAfterTheStripHidIsDropped) {
    std::atomic_bool entered = false;
    // Holds the lookup open until the test lets it go, which fixes the order: the lookup starts,
    // the strip hides, the answer arrives.
    std::promise<void> gate;
    KeychainClient client;
    // The future is shared because a std::function needs a callable that can be copied, and a
    // plain future cannot be.
    client.contains = [&entered, opened = gate.get_future().share()] {
        entered = true;
        // The limit lets the background thread end even if a failed assertion leaves the test
        // before the gate opens.
        opened.wait_for(std::chrono::seconds(10));
        return 0;  // a key is there
    };
    Contents c(false, std::make_shared<KeychainStorage>(client, std::function<bool()>{}));
    c.model->setAiHasSavedAPIKey(false);
    // The lookup must already be under way. Hiding the strip earlier could mean that no answer
    // ever came, and the test would pass without proving anything.
    ASSERT_TRUE(test::waitUntil([&] { return entered.load(); }, 5000));
    c.ws->setSearchText(u("공백"));  // hidden before the answer comes
    gate.set_value();
    ASSERT_TRUE(test::settleBackgroundWork());
    // The lookup did find a key, so false here means that its answer was dropped.
    EXPECT_FALSE(c.model->aiHasSavedAPIKey());
}

TEST(EditingToolContents, TheConnectionCheckButtonStartsTheCheck) {
    Contents c;
    c.model->setAiProviderRawValue(u("chatGPT"));
    // ChatGPT may be checked without an account, so the button can be clicked with nothing set up.
    c.model->setChatGPTAccount(std::nullopt);
    AIConnectionNotice* strip = c.view->connectionNotice();
    ASSERT_TRUE(strip->checkButton()->isEnabled());
    strip->checkButton()->click();
    // The result arrives later through the event loop. The assertion also guards the message read
    // below, which must hold a value.
    ASSERT_TRUE(test::waitUntil([&] { return c.model->aiConnectionMessage().has_value(); }, 5000));
    // Without the Codex program the check fails before it asks for an account.
    EXPECT_TRUE(c.model->aiConnectionMessage()->startsWith(u("연결 실패 · "))) << c.model->aiConnectionMessage()->toStdString();
    EXPECT_EQ(strip->messageLabel()->palette().color(QPalette::WindowText), AIConnectionNotice::red);
}

}  // namespace
}  // namespace qm
