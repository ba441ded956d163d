// The editing-tools screen offscreen: the full screen with its sidebar and the restricted one
// without, the sections a shown screen opens on, the badges and folder rows, the folder menu,
// the reactions that end drags and write the chosen folder, usage pruning and the repair of
// a selection whose folder is gone.
#include "EditingToolsScreenWorld.h"
#include "ui/AccessibleNames.h"
#include "ui/EventWaits.h"
#include "app/ui/editing-tools/EditingToolFolderSidebar.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace qm {
namespace {

using test::EditingScreenWorld;
using test::kFolderA;
using test::kFolderB;
using test::kFolderC;
using test::u8;
using L = LocalEditingTool;
using A = AIToolKind;
using SectionKind = EditingLibrarySection::Kind;

// Emitting aboutToShow stands in for opening the menu, so whatever the row prepares at that moment
// is in place before the entries are read, and no popup has to be shown. Entries are matched by
// their exact text. A missing entry gives null, which the callers below dereference at once, so a
// reworded entry crashes the test rather than failing it.
QAction* viewMenuEntry(EditingToolFolderRow* row, const char* text) {
    emit row->menu()->aboutToShow();
    for (QAction* a : row->menu()->actions())
        if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
}

// Reads the text on the row buttons rather than the model's layout, so a comparison with it checks
// both the order and the names that the sidebar displays.
QStringList viewRowNames(const EditingToolFolderSidebar& sidebar) {
    QStringList names;
    for (auto* row : sidebar.folderRows()) names << row->selectButton()->text();
    return names;
}

// Each button of the screen, its sidebar and every tool card is named by what it shows, and
// nothing names the host as it is not named here.
TEST(EditingToolsView, ButtonsAreNamedByWhatTheyShow) {
    EditingScreenWorld w;
    auto& view = w.open();
    w.workspace().setSelectedSection(EditingLibrarySection::all());
    // Lets events queued by the section change run first, so the search for buttons meets the tool
    // cards of the new section.
    QApplication::processEvents();
    EXPECT_EQ(test::buttonsNamedOtherwise(&view), QStringList());
    EXPECT_EQ(test::hostMisnamed(&view), QStringList());
}

TEST(EditingToolsView, TheFullScreenHasTheSidebarAndTheRestrictedOneOpensOnItsFolderWithout) {
    EditingScreenWorld w;
    auto& full = w.open();
    ASSERT_TRUE(full.sidebar());
    EXPECT_EQ(full.sidebar()->width(), 216);
    EXPECT_TRUE(full.divider() && full.divider()->isVisible());
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::favorites());

    // This second open() replaces the view held by the world and destroys the first one, so the
    // reference full must not be used from here on. The calls to w.workspace() below reach the new
    // view's workspace.
    auto& restricted = w.open(kFolderB);
    EXPECT_FALSE(restricted.sidebar());
    EXPECT_FALSE(restricted.divider());
    EXPECT_EQ(w.workspace().preparationFolderID(), kFolderB);
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::folder(kFolderB));
    // Opening the restricted screen also wrote its folder to the model, although nothing was
    // clicked.
    EXPECT_EQ(w.model->selectedEditingToolFolderID(), kFolderB);
    // Its folder deleted, it shows all tools.
    w.model->deleteEditingToolFolder(kFolderB);
    // No events are processed after the deletion, so the selection has to be repaired within the
    // model call itself.
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::all());
}

TEST(EditingToolsView, ShowingTheScreenAgainOpensOnTheFavourites) {
    EditingScreenWorld w;
    auto& view = w.open();
    // click() runs its handlers before it returns, so the section can be checked on the next line
    // without waiting.
    view.sidebar()->sectionButton(SectionKind::recent)->click();
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::recent());
    view.sidebar()->folderRow(kFolderA)->selectButton()->click();
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::folder(kFolderA));
    EXPECT_TRUE(view.sidebar()->folderRow(kFolderA)->selectButton()->isChecked());
    // Clicking the selected row again keeps it selected, in look too.
    view.sidebar()->folderRow(kFolderA)->selectButton()->click();
    EXPECT_TRUE(view.sidebar()->folderRow(kFolderA)->selectButton()->isChecked());
    view.sidebar()->sectionButton(SectionKind::all)->click();
    view.sidebar()->sectionButton(SectionKind::all)->click();
    EXPECT_TRUE(view.sidebar()->sectionButton(SectionKind::all)->isChecked());
    // The same view object is hidden and shown again while all tools are selected. The favourites
    // must therefore be chosen each time the screen is shown, not just when it is built, and the
    // check marks of the buttons must follow.
    view.hide();
    view.show();
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::favorites());
    EXPECT_TRUE(view.sidebar()->sectionButton(SectionKind::favorites)->isChecked());
    EXPECT_FALSE(view.sidebar()->folderRow(kFolderA)->selectButton()->isChecked());
}

TEST(EditingToolsView, TheBadgesCountLayoutToolsAndTheRowsFollowTheLayout) {
    EditingScreenWorld w;
    // The layout and both favourites are set before open(), because showing the screen is what
    // triggers the pruning checked below.
    w.model->setEditingToolLayout(EditingToolLayout::standard());
    // One favourite names a tool of the layout, one a tool of no catalogue.
    w.usage->toggle(u8("local:trimLines"), LibraryUsageStore::CollectionKind::tools);
    w.usage->toggle(u8("local:noSuchTool"), LibraryUsageStore::CollectionKind::tools);
    auto& view = w.open();
    EXPECT_EQ(view.sidebar()->sectionBadge(SectionKind::all)->text(), u8("74"));
    // Two favourites were stored, but the badge counts those that name a tool of the layout, which
    // leaves trimLines alone.
    EXPECT_EQ(view.sidebar()->sectionBadge(SectionKind::favorites)->text(), u8("1"));
    EXPECT_EQ(view.sidebar()->sectionBadge(SectionKind::recent)->text(), u8("0"));
    // Shown, the screen pruned the stale favourite for good.
    EXPECT_EQ(w.usage->favoriteToolIDs(), QSet<QString>{u8("local:trimLines")});

    // The layout is replaced while the screen is showing, so rows and badges have to update
    // without being opened again.
    w.model->setEditingToolLayout(test::editingThreeFolders());
    EXPECT_EQ(viewRowNames(*view.sidebar()), (QStringList{u8("설교 다듬기"), u8("번역과 요청"), u8("빈 폴더")}));
    // A row's count adds its local and AI tools: 3 + 2 = 5 for the first folder, 1 + 1 = 2 for the
    // second and 0 for the empty one. The menu button's accessible name starts with the folder's
    // name, so that assistive technology can tell the otherwise alike buttons apart.
    const struct {
        QUuid id;
        const char* count;
        const char* menuName;
    } rows[] = {{kFolderA, "5", "설교 다듬기 도구 폴더 관리"}, {kFolderB, "2", "번역과 요청 도구 폴더 관리"}, {kFolderC, "0", "빈 폴더 도구 폴더 관리"}};
    for (const auto& row : rows) {
        EditingToolFolderRow* r = view.sidebar()->folderRow(row.id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->countLabel()->text(), u8(row.count));
        EXPECT_EQ(r->menuButton()->accessibleName(), u8(row.menuName));
    }
    // The folder counts add up to the badge: 5 + 2 + 0 = 7. The favourite still counts, since
    // trimLines is also in the first folder of this smaller layout.
    EXPECT_EQ(view.sidebar()->sectionBadge(SectionKind::all)->text(), u8("7"));
    EXPECT_EQ(view.sidebar()->sectionBadge(SectionKind::favorites)->text(), u8("1"));
}

TEST(EditingToolsView, TheFolderMenuMovesOnlyWherePossibleAndNotWhileBusy) {
    EditingScreenWorld w;
    auto& view = w.open();
    // The first folder has nothing above it and the last nothing below it, so each loses one
    // direction; the middle one keeps both. Renaming and deleting depend on no position and stay
    // enabled for all three.
    const struct {
        QUuid id;
        bool up, down;
    } rows[] = {{kFolderA, false, true}, {kFolderB, true, true}, {kFolderC, true, false}};
    for (const auto& row : rows) {
        EditingToolFolderRow* r = view.sidebar()->folderRow(row.id);
        EXPECT_EQ(viewMenuEntry(r, "위로 이동")->isEnabled(), row.up);
        EXPECT_EQ(viewMenuEntry(r, "아래로 이동")->isEnabled(), row.down);
        EXPECT_TRUE(viewMenuEntry(r, "이름 변경")->isEnabled());
        EXPECT_TRUE(viewMenuEntry(r, "삭제")->isEnabled());
    }
    // An id that no folder has must be answered with false rather than be treated as a position in
    // the list.
    EXPECT_FALSE(w.workspace().canMoveEditingFolder(QUuid::createUuid(), ReorderDirection::up));

    w.model->setIsBusy(true);
    // The middle folder could move up if the model were idle, so the unchanged order below comes
    // from the busy state. The check holds whether the entry is disabled or the move is refused
    // later.
    viewMenuEntry(view.sidebar()->folderRow(kFolderB), "위로 이동")->trigger();
    EXPECT_EQ(viewRowNames(*view.sidebar()), (QStringList{u8("설교 다듬기"), u8("번역과 요청"), u8("빈 폴더")}));
    // Busy has to be cleared again, or the next move would be refused as well.
    w.model->setIsBusy(false);

    viewMenuEntry(view.sidebar()->folderRow(kFolderA), "아래로 이동")->trigger();
    EXPECT_EQ(viewRowNames(*view.sidebar()), (QStringList{u8("번역과 요청"), u8("설교 다듬기"), u8("빈 폴더")}));
    // The focus follows the moved row's menu button on the next turn.
    EXPECT_FALSE(w.workspace().keyboardFolderID);
    // The move above left keyboardFolderID empty, so the focus request is still queued; running
    // the event loop once delivers it. Keyboard and accessibility focus are separate fields and
    // both have to name the moved folder.
    QApplication::processEvents();
    EXPECT_EQ(w.workspace().keyboardFolderID, kFolderA);
    EXPECT_EQ(w.workspace().accessibilityFolderID, kFolderA);
    // A real window manager activates the window a moment later; the focus shows from then on.
    ASSERT_TRUE(test::activate(*view.window()));
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == view.sidebar()->folderRow(kFolderA)->menuButton(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");

    // A single folder can move neither way.
    EditingToolLayout one;
    // With one folder left, the row is first and last at once, so both limits apply to it.
    one.folders = {test::editingThreeFolders().folders[0]};
    w.model->setEditingToolLayout(one);
    EXPECT_FALSE(viewMenuEntry(view.sidebar()->folderRow(kFolderA), "위로 이동")->isEnabled());
    EXPECT_FALSE(viewMenuEntry(view.sidebar()->folderRow(kFolderA), "아래로 이동")->isEnabled());
}

TEST(EditingToolsView, DeletingFromTheMenuMovesToolsAndRepairsTheSelection) {
    EditingScreenWorld w;
    // Two folders are marked for preparation so that deleting the first can be seen to drop its id
    // from the set while the other id stays.
    w.model->setPreparationEditingFolderIDs({kFolderA, kFolderC});
    auto& view = w.open();
    view.sidebar()->folderRow(kFolderC)->selectButton()->click();
    // Another folder goes: the selection stays.
    viewMenuEntry(view.sidebar()->folderRow(kFolderB), "삭제")->trigger();
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::folder(kFolderC));
    // The first of the remaining goes: its tools to the end of the new first folder's lists.
    viewMenuEntry(view.sidebar()->folderRow(kFolderA), "삭제")->trigger();
    ASSERT_EQ(w.model->editingToolLayout().folders.size(), size_t(1));
    // This is a reference into the layout, so it is read in full before the next menu command can
    // change that layout.
    const EditingToolFolder& heir = w.model->editingToolLayout().folders[0];
    EXPECT_EQ(heir.id, kFolderC);
    // Deleting the second folder first sent sortLines and translate to the end of the first
    // folder's lists. Deleting that one then passed the whole lists on to the empty folder, which
    // is why sortLines comes last here and translate ends the AI list.
    EXPECT_EQ(heir.tools, (std::vector<L>{L::collapseSpaces, L::trimLines, L::joinLines, L::sortLines}));
    EXPECT_EQ(heir.aiTools, (std::vector<A>{A::polish, A::titles, A::translate}));
    EXPECT_EQ(w.model->preparationEditingFolderIDs(), UuidSet{kFolderC});
    EXPECT_EQ(viewRowNames(*view.sidebar()), QStringList{u8("빈 폴더")});
    // The selected folder goes... but the last one is always kept.
    viewMenuEntry(view.sidebar()->folderRow(kFolderC), "삭제")->trigger();
    EXPECT_EQ(w.model->editingToolLayout().folders.size(), size_t(1));
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::folder(kFolderC));

    // Deleting the selected folder selects all tools.
    w.model->setEditingToolLayout(test::editingThreeFolders());
    // Three folders are back, so this deletion is not stopped by the rule that keeps the last
    // folder.
    view.sidebar()->folderRow(kFolderB)->selectButton()->click();
    viewMenuEntry(view.sidebar()->folderRow(kFolderB), "삭제")->trigger();
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::all());
    EXPECT_TRUE(view.sidebar()->sectionButton(SectionKind::all)->isChecked());
}

TEST(EditingToolsView, ChangingSectionEndsAToolDragButNotAFolderDragAndWritesTheFolder) {
    EditingScreenWorld w;
    auto& view = w.open();
    view.sidebar()->folderRow(kFolderA)->selectButton()->click();
    EXPECT_EQ(w.model->selectedEditingToolFolderID(), kFolderA);
    // The other sections leave the chosen folder alone.
    view.sidebar()->sectionButton(SectionKind::all)->click();
    EXPECT_EQ(w.model->selectedEditingToolFolderID(), kFolderA);

    // A folder drag may begin in any section, here with all tools selected. It concerns the
    // sidebar, which stays in place when the section changes, so the drag has to survive the
    // click.
    auto folderDrag = w.workspace().beginFolderDrag(kFolderB);
    ASSERT_TRUE(w.workspace().dragSession().source());
    view.sidebar()->sectionButton(SectionKind::recent)->click();
    EXPECT_TRUE(w.workspace().dragSession().source());
    // The folder drag is still running, so it is ended by hand before the tool drag below begins.
    w.workspace().dragSession().finish();

    // A tool drag can begin only in a folder's own section, and the sidebar is on the recent tools
    // at this point.
    w.workspace().setSelectedSection(EditingLibrarySection::folder(kFolderA));
    auto toolDrag = w.workspace().beginToolDrag(EditingDragItem::local(L::trimLines, kFolderA));
    ASSERT_TRUE(w.workspace().dragSession().source());
    view.sidebar()->folderRow(kFolderB)->selectButton()->click();
    EXPECT_FALSE(w.workspace().dragSession().source());
    EXPECT_EQ(w.model->selectedEditingToolFolderID(), kFolderB);

    // A folder the model selects on its own does not move the sidebar.
    w.model->createEditingToolFolder(u8("새 폴더"));
    // The model selects the folder it has just created, but the screen's section is state of its
    // own. The chosen folder is written from screen to model, not read back.
    EXPECT_EQ(w.workspace().selectedSection(), EditingLibrarySection::folder(kFolderB));
}

TEST(EditingToolsView, BusyAndHidingEndADrag) {
    const struct {
        const char* name;
        std::function<void(EditingScreenWorld&)> act;
        bool ends;
    } rows[] = {
        {"busy", [](EditingScreenWorld& w) { w.model->setIsBusy(true); }, true},
        {"no longer busy", [](EditingScreenWorld& w) { w.model->setIsBusy(false); }, false},
        {"hidden", [](EditingScreenWorld& w) { w.view->hide(); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditingScreenWorld w;
        w.open();
        // Busy must be true beforehand, or setting it to false would change nothing. As
        // beginFolderDrag refuses while the model is busy, the drag is started on the session
        // directly, with the ordering the workspace supplies. Ceasing to be busy must then leave
        // it running.
        if (QString::fromUtf8(row.name) == u8("no longer busy")) {
            w.model->setIsBusy(true);
            auto drag = w.workspace().dragSession().begin(EditingDragItem::folder(kFolderA),
                                                          w.workspace().ordering(EditingDragItem::folder(kFolderA)));
            row.act(w);
            EXPECT_TRUE(w.workspace().dragSession().source());
            continue;
        }
        auto drag = w.workspace().beginFolderDrag(kFolderA);
        ASSERT_TRUE(w.workspace().dragSession().source());
        row.act(w);
        // The drag counts as ended once the session has no source.
        EXPECT_EQ(!w.workspace().dragSession().source(), row.ends);
    }
}

TEST(EditingToolsView, PruningKeepsTemplateEntriesWhileTheLibraryAwaitsRecovery) {
    // This id matches no template in the library, so it survives pruning only if templates are
    // left out of it.
    const QString templateID = u8("6f1d2a3b-4c5d-4e6f-8a9b-0c1d2e3f4a5b");
    for (const bool recovery : {true, false}) {
        SCOPED_TRACE(recovery);
        EditingScreenWorld w;
        w.usage->toggle(templateID, LibraryUsageStore::CollectionKind::templates);
        w.usage->toggle(u8("ai:윤문"), LibraryUsageStore::CollectionKind::tools);
        w.usage->toggle(u8("ai:없는 도구"), LibraryUsageStore::CollectionKind::tools);
        // The flag has to be set before open(), since pruning happens when the screen is shown.
        // While recovery is pending, a missing template may merely be unread, so its favourite
        // stays. Tools do not depend on the library, so the unknown one is pruned in both runs.
        w.model->setTemplateRecoveryRequired(recovery);
        w.open();
        EXPECT_EQ(w.usage->favoriteTemplateIDs().contains(templateID), recovery);
        EXPECT_EQ(w.usage->favoriteToolIDs(), QSet<QString>{u8("ai:윤문")});
    }
}

TEST(EditingToolsView, TheSermonAssistantShowsARestrictedScreenPerFolder) {
    EditingScreenWorld w;
    w.model->setPreparationEditingFolderIDs({kFolderA, kFolderB});
    SermonScreenActions actions;
    actions.quickPick = std::make_shared<SermonQuickPick>(*w.model, nullptr, [](SermonMaterialKind, std::optional<QUuid>) {});
    std::vector<QUuid> made;
    // Records the folder id of each screen requested, so the test can tell how many were built and
    // in which order. The widget is handed its parent, which then owns it under Qt's rules.
    actions.makeEditingToolsScreen = [&](const QUuid& id, QWidget* parent) -> QWidget* {
        made.push_back(id);
        return new EditingToolsView(
            *w.model, w.clock, [] { return QPoint(-1000, -1000); }, id, parent);
    };
    // Declared after the world, the actions and the list of ids, so it is destroyed before them,
    // together with child screens that refer to the model and the clock.
    SermonAssistantView sermon(*w.model, actions);
    sermon.resize(1000, 700);
    sermon.show();
    EXPECT_FALSE(sermon.editingToolsScreen());
    // The object names hold the folder id in capitals and without braces, unlike the way the
    // constants are written. If the names changed, findChild would return null and the assertion
    // below would stop the test.
    auto* chipA = sermon.findChild<QPushButton*>(u8("sermon.editingFolder.0000000A-0000-4000-8000-00000000000A"));
    auto* chipB = sermon.findChild<QPushButton*>(u8("sermon.editingFolder.0000000B-0000-4000-8000-00000000000B"));
    ASSERT_TRUE(chipA && chipB);
    chipA->click();
    // Calling refresh() directly keeps the test independent of when the view would update by
    // itself.
    sermon.refresh();
    auto* screen = qobject_cast<EditingToolsView*>(sermon.editingToolsScreen());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->sidebar());
    EXPECT_EQ(screen->workspace().selectedSection(), EditingLibrarySection::folder(kFolderA));
    EXPECT_FALSE(sermon.materialScroll()->isVisible());
    chipB->click();
    sermon.refresh();
    // The second folder gets a new widget, so the pointer to the first screen is not used after
    // this switch.
    auto* second = qobject_cast<EditingToolsView*>(sermon.editingToolsScreen());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->workspace().selectedSection(), EditingLibrarySection::folder(kFolderB));
    // Two clicks and two refreshes built exactly two screens, so refreshing did not build one
    // again for the same folder.
    EXPECT_EQ(made, (std::vector<QUuid>{kFolderA, kFolderB}));
    // Runs what is still queued while the view and the world exist.
    QApplication::processEvents();
}

}  // namespace
}  // namespace qm
