// The template screen offscreen over a real library file: the sidebar's counts and menus,
// the sections and their search, the empty states, moves and the focus that follows them,
// the names offered for an export, the usage banner and the recovery notice.
#include "TemplateScreenWorld.h"
#include "../AccessibleNames.h"

#include "AssistiveText.h"
#include "app/ui/components/QMAccessibleActions.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace qm {
namespace {

using namespace test;
using Kind = TemplateLibrarySection::Kind;

// Turns a menu into one list of texts, in order, with " (off)" after a disabled entry, so a single
// comparison covers wording, order and state. Separators are skipped, so the grouping is not
// compared.
QStringList entries(QMenu& menu) {
    QStringList out;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return out;
}

// Returns the first action whose text matches exactly, or null. Callers use the result at once, so
// the text they pass must be the entry's full wording.
QAction* entry(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Each button of the screen, its sidebar and its cards is named by what it shows, and nothing
// names the host as it is not named here (the cards' paste buttons name it as this desktop has it).
TEST(TemplateLibraryView, ButtonsAreNamedByWhatTheyShow) {
    TemplateScreenWorld w;
    // Both helpers return the names that break the rule, so an empty list means that none does.
    EXPECT_EQ(test::buttonsNamedOtherwise(w.view.get()), QStringList());
    EXPECT_EQ(test::hostMisnamed(w.view.get()), QStringList());
}

TEST(TemplateLibraryView, BadgesCountLiveTemplatesAndShowNoZero) {
    TemplateScreenWorld w;
    // A favourite and a recent entry of a template the library no longer holds.
    const QString gone = QStringLiteral("00000000-0000-4000-8000-000000000999");
    // These two are marked before the folder is created, so they go through the pruning that the
    // change sets off and must survive it, as the library still holds both templates.
    w.usage().toggle(usageID(101), LibraryUsageStore::CollectionKind::templates);
    w.usage().markUsed(usageID(201), LibraryUsageStore::CollectionKind::templates);
    w.model->templates().createFolder(QStringLiteral("빈 폴더"));  // the change prunes what is gone
    // Marked after the pruning, so this id is still among the recents when the badge is read. The
    // badge has to leave it out by itself and show 1, not 2.
    w.usage().markUsed(gone, LibraryUsageStore::CollectionKind::templates);
    auto* sidebar = w.view->sidebar();
    EXPECT_EQ(sidebar->collectionBadge(Kind::all)->text(), QStringLiteral("3"));
    EXPECT_EQ(sidebar->collectionBadge(Kind::favorites)->text(), QStringLiteral("1"));
    EXPECT_EQ(sidebar->collectionBadge(Kind::recent)->text(), QStringLiteral("1"));  // the gone id not counted
    EXPECT_EQ(sidebar->collectionBadge(Kind::recent)->accessibleName(), QStringLiteral("템플릿 1개"));
    // A second toggle of the same id takes the favourite back, which brings the count from 1 to 0.
    w.usage().toggle(usageID(101), LibraryUsageStore::CollectionKind::templates);
    // The screen is not shown in this test, so isVisible() would be false for every badge.
    // isVisibleTo() asks whether the badge would appear if the view did.
    EXPECT_FALSE(sidebar->collectionBadge(Kind::favorites)->isVisibleTo(w.view.get()));  // 0: no badge
    const TemplateFolderRow* row = sidebar->folderRow(w.folderID(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->countLabel()->accessibleName(), QStringLiteral("템플릿 1개"));
    EXPECT_EQ(row->menuButton()->accessibleName(), QStringLiteral("기도 폴더 관리"));
    EXPECT_EQ(row->selectButton()->toolTip(), QStringLiteral("기도"));
}

TEST(TemplateLibraryView, FolderMenusOfferOnlyPossibleMoves) {
    TemplateScreenWorld w;
    QMenu first, last;
    // Stops the test before folders()[2] is read from a shorter list. The default library has
    // three folders, so index 2 is also the last one.
    ASSERT_GE(std::size_t(w.model->folders().size()), 3u);
    // The menus are filled without being opened, so no menu loop runs and the entries can be read
    // straight away.
    w.view->populateFolderMenu(&first, w.model->folders()[0]);
    w.view->populateFolderMenu(&last, w.model->folders()[2]);
    EXPECT_EQ(entries(first), (QStringList{"위로 이동 (off)", "아래로 이동", "이름 변경", "이 폴더 내보내기", "삭제"}));
    EXPECT_EQ(entries(last), (QStringList{"위로 이동", "아래로 이동 (off)", "이름 변경", "이 폴더 내보내기", "삭제"}));

    // A single folder is first and last at once, so both moves are off while the other entries
    // stay as they were.
    TemplateScreenWorld lone(TemplateFolderList{{tid(1), QStringLiteral("하나"), {}}});
    QMenu only;
    ASSERT_FALSE(lone.model->folders().empty());
    lone.view->populateFolderMenu(&only, lone.model->folders()[0]);
    EXPECT_EQ(entries(only), (QStringList{"위로 이동 (off)", "아래로 이동 (off)", "이름 변경", "이 폴더 내보내기", "삭제"}));
}

// A folder's ⋮ button as a screen reader presses it: the menu opens, named after the button and
// with its entries named, is listed among the application's windows while open, and Escape
// closes it.
TEST(TemplateLibraryView, AFolderMenuOpensThroughTheButtonsAccessibleActions) {
    TemplateScreenWorld w;
    w.show();
    // Called before the menu opens, because Qt's application interface does not list popup windows
    // by itself and the probe looks for the menu there.
    QMDesign::publishOpenPopups();
    QToolButton* button = w.view->sidebar()->folderRow(w.folderID(0))->menuButton();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("기도 폴더 관리"));
    // Showing the menu and pressing the button must lead to the same menu. The second round also
    // needs the first menu to be fully gone.
    for (const QString& action : {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        // The menu runs its own loop: it is looked at, and closed, from inside that loop.
        QStringList seen;
        QString menuName;
        bool listed = false;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The timer keeps firing until a visible menu is the active popup, so the probe does
            // not depend on how long the opening takes.
            if (!menu || !menu->isVisible()) return;
            // Stopped before anything is read, so the menu is looked at once. The stopped timer is
            // also the signal that the wait after the action looks for.
            probe.stop();
            seen = entries(*menu);
            menuName = QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name);
            QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
            // The menu counts as listed only when one child has both this object and the popup
            // menu role; a child with another role does not pass.
            for (int i = 0; i < app->childCount(); ++i)
                if (QAccessibleInterface* c = app->child(i); c && c->object() == menu && c->role() == QAccessible::PopupMenu) listed = true;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape ends the menu's own loop. Without it the loop would go on, and an action that
            // waits for the menu would not return.
            QApplication::sendEvent(menu, &escape);
        });
        probe.start();
        ASSERT_TRUE(test::runAccessibleAction(button, action));
        // The action may return before the menu has opened, so the results are compared only after
        // the probe has run. The probe writes to this round's locals by reference, and waiting
        // here keeps them alive for it.
        ASSERT_TRUE(templateWaitUntil([&] { return !probe.isActive(); }));
        EXPECT_EQ(seen, (QStringList{"위로 이동 (off)", "아래로 이동", "이름 변경", "이 폴더 내보내기", "삭제"}));
        EXPECT_TRUE(listed);
        EXPECT_EQ(menuName, QStringLiteral("기도 폴더 관리"));
        // The next round's probe takes whatever popup is active, so this menu has to be gone
        // before that round starts.
        EXPECT_TRUE(templateWaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

TEST(TemplateLibraryView, CardMenusFollowTheTemplatesPlace) {
    TemplateScreenWorld w(TemplateFolderList{
        {tid(1), QStringLiteral("기도"), {sample(QStringLiteral("가"), 11), sample(QStringLiteral("나"), 12), sample(QStringLiteral("다"), 13, QString())}},
        {tid(2), QStringLiteral("찬양"), {}}});
    QMenu top, bottom;
    ASSERT_GE(std::size_t(w.model->folders().size()), 2u);
    // A reference into the model's folders, used only until the move below. Once the move has
    // changed the folders, they are read from the model again.
    const auto& templates = w.model->folders()[0].templates;
    ASSERT_GE(std::size_t(templates.size()), 3u);
    w.view->populateTemplateMenu(&top, templates[0], tid(1));
    w.view->populateTemplateMenu(&bottom, templates[2], tid(1));
    EXPECT_EQ(entries(top), (QStringList{"위로 이동 (off)", "아래로 이동", "이름 변경", "내용 복사", "복제", "다른 폴더로 이동", "삭제"}));
    // The last template has neither text nor items: it cannot be copied.
    EXPECT_EQ(entries(bottom), (QStringList{"위로 이동", "아래로 이동 (off)", "이름 변경", "내용 복사 (off)", "복제", "다른 폴더로 이동", "삭제"}));
    QMenu* others = entry(top, QStringLiteral("다른 폴더로 이동"))->menu();
    ASSERT_TRUE(others);
    // The submenu leaves out the template's own folder, so of the two folders only "찬양" is
    // offered.
    EXPECT_EQ(entries(*others), QStringList{QStringLiteral("찬양")});
    // Triggering the entry moves "가" at once, without a dialog, which leaves "나" as the first
    // template of "기도".
    others->actions().front()->trigger();
    EXPECT_EQ(w.model->folders()[1].templates.size(), 1u);
    // Busy: copy is off.
    w.model->setIsBusy(true);
    QMenu busy;
    // This template is now "나", which has the same default text as "가" had when copying was on, so
    // being busy is the only reason for the entry to be off.
    w.view->populateTemplateMenu(&busy, w.model->folders()[0].templates[0], tid(1));
    EXPECT_FALSE(entry(busy, QStringLiteral("내용 복사"))->isEnabled());
}

TEST(TemplateLibraryView, DeletingTheSelectedFolderFallsBackToAll) {
    TemplateScreenWorld w;
    w.view->selectSection(TemplateLibrarySection::folder(w.folderID(1)));
    EXPECT_EQ(w.view->sectionTitle(), QStringLiteral("기도 (2)"));
    // Selecting a folder's section also sets the model's selected folder; the two are separate
    // values, and the last check of this test depends on that.
    EXPECT_EQ(w.model->selectedFolderID(), w.folderID(1));
    // The folder is deleted through the model, not through the view, so the view has to notice the
    // change and leave the vanished section by itself.
    w.model->templates().deleteFolder(w.folderID(1));
    EXPECT_EQ(w.view->selectedSection(), TemplateLibrarySection::all());
    EXPECT_EQ(w.view->sectionTitle(), QStringLiteral("전체 템플릿"));
    // The collections leave the model's folder alone.
    w.view->selectSection(TemplateLibrarySection::folder(w.folderID(1)));
    w.view->selectSection(TemplateLibrarySection::recent());
    // Recents is not a folder, so the model keeps the one chosen before it. Saving a selection
    // needs that folder, and its button is off when none is selected.
    EXPECT_EQ(w.model->selectedFolderID(), w.folderID(1));
}

TEST(TemplateLibraryView, FavouritesAndRecentsSurviveWhileRecoveryIsRequired) {
    TemplateScreenWorld w;
    w.usage().toggle(usageID(101), LibraryUsageStore::CollectionKind::templates);
    w.usage().markUsed(usageID(201), LibraryUsageStore::CollectionKind::templates);
    // Set before the folders are replaced. An ordinary change of folders prunes favourites and
    // recents whose template is gone, and the single empty folder set next holds neither 101 nor
    // 201.
    w.model->setTemplateRecoveryRequired(true);
    w.model->setFolders(TemplateFolderList{{tid(9), QStringLiteral("내 템플릿"), {}}});
    EXPECT_EQ(w.usage().favoriteTemplateIDs(), QSet<QString>{usageID(101)});
    EXPECT_EQ(w.usage().recentTemplateIDs(), QStringList{usageID(201)});
    EXPECT_TRUE(w.view->sidebar()->recoveryNotice()->isVisibleTo(w.view.get()));
    // The favourite is still stored, but its template is not in the current folders, so the live
    // count is 0 and the badge stays hidden.
    EXPECT_FALSE(w.view->sidebar()->collectionBadge(Kind::favorites)->isVisibleTo(w.view.get()));
    w.model->setIsBusy(true);
    EXPECT_FALSE(w.view->sidebar()->reloadButton()->isEnabled());
    EXPECT_FALSE(w.view->sidebar()->restoreButton()->isEnabled());
    w.model->setIsBusy(false);
    // The notice follows the flag alone: the folders are not set again, and it still has to
    // disappear.
    w.model->setTemplateRecoveryRequired(false);
    EXPECT_FALSE(w.view->sidebar()->recoveryNotice()->isVisibleTo(w.view.get()));
}

TEST(TemplateLibraryView, HeadingAndEmptyStateFollowSectionAndSearch) {
    // Three answers follow different rules. The heading and the empty text treat a search of only
    // spaces as no search, while in the "all" section the icon already changes for them.
    // Favourites and recents keep their own icon with or without a search.
    const struct {
        const char* name;
        TemplateLibrarySection section;
        QString search;
        QString title, emptyTitle, icon;
    } rows[] = {
        {"all, nothing typed", TemplateLibrarySection::all(), QString(), "전체 템플릿", "저장된 템플릿이 없습니다", "doc.badge.plus"},
        {"all, only spaces", TemplateLibrarySection::all(), QStringLiteral("   "), "전체 템플릿", "저장된 템플릿이 없습니다",
         "magnifyingglass"},
        {"all, no hit", TemplateLibrarySection::all(), QStringLiteral("없는말"), "전체 검색 결과", "검색 결과가 없습니다",
         "magnifyingglass"},
        {"favourites", TemplateLibrarySection::favorites(), QString(), "즐겨찾기", "즐겨찾는 템플릿이 없습니다", "star"},
        {"favourites, no hit", TemplateLibrarySection::favorites(), QStringLiteral("없는말"), "즐겨찾기 검색 결과",
         "검색 결과가 없습니다", "star"},
        {"recent", TemplateLibrarySection::recent(), QString(), "최근 사용", "최근 사용한 템플릿이 없습니다", "clock"},
        {"recent, no hit", TemplateLibrarySection::recent(), QStringLiteral("없는말"), "최근 사용 검색 결과",
         "검색 결과가 없습니다", "clock"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One empty folder makes every section empty, and a new world for each row keeps one row's
        // search out of the next.
        TemplateScreenWorld w(TemplateFolderList{{tid(1), QStringLiteral("내 템플릿"), {}}});
        w.view->selectSection(row.section);
        w.view->setSearchText(row.search);
        EXPECT_EQ(w.view->sectionTitle(), row.title);
        EXPECT_TRUE(w.view->showsEmptyState());
        EXPECT_EQ(w.view->emptyIcon(), row.icon);
        auto* empty = w.view->findChild<QMEmptyState*>(QStringLiteral("templates.empty"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->titleLabel()->text(), row.emptyTitle);
    }
}

TEST(TemplateLibraryView, AFolderSearchLooksThroughEveryFolderInBaseOrder) {
    TemplateScreenWorld w;
    w.view->selectSection(TemplateLibrarySection::folder(w.folderID(0)));
    EXPECT_EQ(w.names(), QStringList{QStringLiteral("주보")});
    // "광고" is not in the selected folder, whose only template is "주보", so a hit proves that the
    // search went beyond it.
    w.view->setSearchText(QStringLiteral("광고"));
    EXPECT_EQ(w.view->sectionTitle(), QStringLiteral("전체 검색 결과"));
    EXPECT_EQ(w.names(), QStringList{QStringLiteral("광고")});
    // Recents keep their newest-first order under a search.
    w.usage().markUsed(usageID(101), LibraryUsageStore::CollectionKind::templates);
    // Marked last and so the newest. Newest first gives "입례" before "주보", the reverse of the
    // library order, so a search that fell back to library order would be noticed.
    w.usage().markUsed(usageID(301), LibraryUsageStore::CollectionKind::templates);
    w.view->selectSection(TemplateLibrarySection::recent());
    // "본문" is in neither template's name, so these hits show that the search reads more than the
    // names.
    w.view->setSearchText(QStringLiteral("본문"));
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("입례"), QStringLiteral("주보")}));
    // A blank search filters nothing.
    w.view->selectSection(TemplateLibrarySection::all());
    w.view->setSearchText(QStringLiteral("  "));
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("주보"), QStringLiteral("광고"), QStringLiteral("입례")}));
}

// The screen keeps, per template, whether its texts can be compared code unit for code unit;
// its search must still answer as the full test does for texts that cannot.
TEST(TemplateLibraryView, SearchAnswersAlikeForPlainAndOtherTexts) {
    TemplateScreenWorld w(TemplateFolderList{
        {tid(1), QStringLiteral("찬양·경배"), {sample(QStringLiteral("Psalm 23"), 11), sample(QString::fromUtf16(u"\u1112\u116A\u11AB\u110B\u1167\u11BC \uC778\uC0AC"), 12),  // decomposed 환영
                                               sample(QString::fromUtf16(u"caf\u00E9 \uBAA8\uC784"), 13), sample(QStringLiteral("광고"), 14, QStringLiteral("CAFE 안내 3-1"))}},
        {tid(2), QString::fromUtf16(u"Cafe\u0301 \uD3F4\uB354"), {sample(QStringLiteral("각 사람"), 21)}}});
    // The composed "환영" must find a name written in separate jamo, and "PSALM" one in mixed case.
    // "cafe" must find an accented name, capitals in a template's text, and a folder name whose
    // accent is a combining mark. "·경" occurs only in the first folder's name, so it returns all
    // four templates of that folder.
    const struct {
        QString query;
        QStringList names;
    } rows[] = {
        {QStringLiteral("환영"), {QString::fromUtf16(u"\u1112\u116A\u11AB\u110B\u1167\u11BC \uC778\uC0AC")}},
        {QStringLiteral("PSALM"), {QStringLiteral("Psalm 23")}},
        {QStringLiteral("cafe"),
         {QString::fromUtf16(u"caf\u00E9 \uBAA8\uC784"), QStringLiteral("광고"), QStringLiteral("각 사람")}},
        {QStringLiteral("3-1"), {QStringLiteral("광고")}},
        {QStringLiteral("·경"),
         {QStringLiteral("Psalm 23"), QString::fromUtf16(u"\u1112\u116A\u11AB\u110B\u1167\u11BC \uC778\uC0AC"),
          QString::fromUtf16(u"caf\u00E9 \uBAA8\uC784"), QStringLiteral("광고")}},
        {QStringLiteral("가"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query.toStdString());
        // One view answers every query in turn, so what it keeps per template from one search has
        // to serve the next. The last query, "가", must not match "각 사람": decomposed, "각" begins
        // with the same two jamo, but a hit has to cover whole characters.
        w.view->setSearchText(row.query);
        EXPECT_EQ(w.names(), row.names);
    }
}

TEST(TemplateLibraryView, AfterAMoveFocusLandsOnTheMovedItemsMenuButton) {
    TemplateScreenWorld w(TemplateFolderList{
        {tid(1), QStringLiteral("기도"), {sample(QStringLiteral("가"), 11), sample(QStringLiteral("나"), 12)}},
        {tid(2), QStringLiteral("찬양"), {}}});
    // Keyboard focus needs a shown window, so the screen is shown before the first move.
    w.show();
    w.view->moveFolder(tid(2), ReorderDirection::up);
    ASSERT_FALSE(w.model->folders().empty());
    EXPECT_EQ(w.model->folders()[0].id, tid(2));
    // The row is looked up again at each check, because the move may rebuild the sidebar and a
    // pointer taken earlier could belong to the old row. Focus may also arrive on a later turn of
    // the event loop.
    ASSERT_TRUE(templateWaitUntil([&] { return QApplication::focusWidget() == w.view->sidebar()->folderRow(tid(2))->menuButton(); }));

    w.view->selectSection(TemplateLibrarySection::folder(tid(1)));
    w.view->moveTemplate(tid(12), tid(1), ReorderDirection::up);
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("나"), QStringLiteral("가")}));
    ASSERT_TRUE(templateWaitUntil([&] {
        // The list holds cards only for some rows and may be rebuilding after the move, so a null
        // card means "not yet" and is tested before its button is used.
        TemplateCard* card = w.view->cardList()->cardFor(tid(12));
        return card && QApplication::focusWidget() == card->menuButton();
    }));
    // While busy a move does nothing and the focus stays.
    w.model->setIsBusy(true);
    w.view->moveTemplate(tid(12), tid(1), ReorderDirection::down);
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("나"), QStringLiteral("가")}));
}

TEST(TemplateLibraryView, ExportNamesAreSafeFileNames) {
    // Without a folder the whole library is exported, under a fixed name.
    EXPECT_EQ(TemplateLibraryLists::suggestedExportName(std::nullopt), QStringLiteral("퀼미어 템플릿.json"));
    EXPECT_EQ(TemplateLibraryLists::suggestedExportName(TemplateFolder{tid(1), QStringLiteral("주일 예배"), {}}),
              QStringLiteral("주일 예배.json"));
    // The slash, the backslash, the tab and the delete character each become one underscore; the
    // letters between them stay as they are.
    EXPECT_EQ(TemplateLibraryLists::suggestedExportName(TemplateFolder{tid(1), QStringLiteral("a/b\\c\td\x7f"), {}}),
              QStringLiteral("a_b_c_d_.json"));
    // A 1,024-byte name whose cut falls inside a syllable written as two jamo: whole
    // characters only, within 255 bytes with ".json".
    const QString longName = QString(82, QChar(0xAC00)) + QString::fromUtf16(u"\u1100\u1161") +
                             QString(257, QChar(0xAC01)) + QStringLiteral("x");
    // 82 syllables of 3 bytes make 246, the two jamo add 6, 257 more syllables add 771 and the "x"
    // adds 1, which comes to 1,024.
    ASSERT_EQ(longName.toUtf8().size(), 1024);
    const QString name = TemplateLibraryLists::suggestedExportName(TemplateFolder{tid(1), longName, {}});
    // ".json" takes 5 of the 255 bytes and leaves 250. After 246 bytes the first jamo alone would
    // fit, at 249, but the pair needs 252 and is one character, so both are dropped and the name
    // ends at 251 bytes.
    EXPECT_EQ(name, QString(82, QChar(0xAC00)) + QStringLiteral(".json"));
    EXPECT_LE(name.toUtf8().size(), 255);
}

TEST(TemplateLibraryView, ExportGoesThroughTheSavePanelAndTheModelsRefusal) {
    TemplateScreenWorld w;
    // The answer is queued before the entry is triggered, as the panel takes it while the export
    // runs. It names the library's own file, which the model must refuse as a target.
    w.dialogs->saveAnswers.push_back(w.world.support + QStringLiteral("/TemplateLibrary.json"));
    QMenu menu;
    w.view->populateFolderMenu(&menu, w.model->folders()[1]);
    entry(menu, QStringLiteral("이 폴더 내보내기"))->trigger();
    ASSERT_EQ(w.dialogs->saveShown.size(), 1u);
    // The folder's name already contains a space and parentheses; these are allowed in a file name
    // and come through unchanged.
    EXPECT_EQ(w.dialogs->saveShown[0].proposedName, QStringLiteral("기도 (2).json"));
    EXPECT_EQ(w.dialogs->saveShown[0].allowedSuffixes, QStringList{QStringLiteral("json")});
    EXPECT_EQ(w.model->status(),
              QStringLiteral("템플릿 내보내기에 실패했습니다: 사용 중인 템플릿 저장 파일이나 그 잠금·백업 파일에는 내보낼 수 없습니다. "
                             "다른 위치를 선택해 주세요."));
    // Cancelling the panel does nothing.
    w.model->setStatus(QStringLiteral("그대로"));
    // The one queued answer is used up, so this panel ends as cancelled. The status set just
    // before is a marker that a message of success or failure would overwrite.
    w.view->exportLibrary(std::nullopt);
    EXPECT_EQ(w.dialogs->saveShown.back().proposedName, QStringLiteral("퀼미어 템플릿.json"));
    EXPECT_EQ(w.model->status(), QStringLiteral("그대로"));
}

TEST(TemplateLibraryView, TheUsageBannerOffersTheReset) {
    // The second argument puts a string where the usage record is expected as bytes, so reading it
    // fails and the store starts with a persistence error.
    TemplateScreenWorld w(std::nullopt, PlistValue(QStringLiteral("text, not bytes")));
    EXPECT_TRUE(w.view->usageBanner()->isVisibleTo(w.view.get()));
    auto* text = w.view->usageBanner()->findChild<QLabel*>();
    ASSERT_TRUE(text);
    const QString message = QStringLiteral("즐겨찾기와 최근 사용 기록을 읽지 못했습니다. 기존 기록은 그대로 두었습니다.");
    bool named = false;
    // The banner has several labels, so all are searched for the one whose spoken name joins the
    // heading and the message.
    for (QLabel* l : w.view->usageBanner()->findChildren<QLabel*>())
        named = named || l->accessibleName() == QStringLiteral("사용 기록 저장 오류. ") + message;
    EXPECT_TRUE(named);
    // The button only opens the question; the record is reset by the alert's confirm button. The
    // alert does not block, so it can be read as soon as click() returns.
    w.view->usageResetButton()->click();
    ASSERT_TRUE(w.view->openAlert());
    EXPECT_EQ(w.view->openAlert()->windowTitle(), QStringLiteral("사용 기록 초기화"));
    w.view->openAlert()->confirmButton()->click();
    EXPECT_FALSE(w.usage().persistenceError());
    EXPECT_FALSE(w.view->usageBanner()->isVisibleTo(w.view.get()));
}

TEST(TemplateLibraryView, CardsNameTheirButtonsAndPasteOnlyWithContent) {
    // A single space counts as content and a null text does not, so the two templates fall on
    // either side of the rule that decides the paste button and the icon.
    TemplateScreenWorld w(TemplateFolderList{{tid(1), QStringLiteral("기도"), {sample(QStringLiteral("공백"), 11, QStringLiteral(" ")), sample(QStringLiteral("빈 것"), 12, QString())}}});
    w.show();
    TemplateCard* space = w.view->cardList()->cardFor(tid(11));
    TemplateCard* empty = w.view->cardList()->cardFor(tid(12));
    ASSERT_TRUE(space && empty);
    EXPECT_TRUE(space->pasteButton()->isEnabled());
    EXPECT_EQ(space->iconName(), QStringLiteral("doc.richtext"));
    EXPECT_FALSE(empty->pasteButton()->isEnabled());
    EXPECT_EQ(empty->iconName(), QStringLiteral("doc.badge.gearshape"));
    EXPECT_EQ(space->pasteButton()->accessibleName(), QStringLiteral("공백, LibreOffice Writer에 템플릿 붙이기"));
    EXPECT_EQ(space->menuButton()->accessibleName(), QStringLiteral("공백 템플릿 관리"));
    EXPECT_EQ(space->favoriteButton()->accessibleName(), QStringLiteral("즐겨찾기 추가"));
    space->favoriteButton()->click();
    EXPECT_EQ(w.usage().favoriteTemplateIDs(), QSet<QString>{usageID(11)});
    // The card is fetched again, because the change of favourites may have given this template
    // another card than the one held in "space".
    EXPECT_EQ(w.view->cardList()->cardFor(tid(11))->favoriteButton()->accessibleName(), QStringLiteral("즐겨찾기 해제"));
    // "선택 영역 저장" needs a folder in the model and no running work.
    EXPECT_TRUE(w.view->saveSelectionButton()->isEnabled());
    w.model->setIsBusy(true);
    EXPECT_FALSE(w.view->saveSelectionButton()->isEnabled());
    EXPECT_FALSE(w.view->cardList()->cardFor(tid(11))->pasteButton()->isEnabled());
    w.model->setIsBusy(false);
    // Busy was switched off first, so the missing folder is the only thing left that can disable
    // the button.
    w.model->setSelectedFolderID(std::nullopt);
    EXPECT_FALSE(w.view->saveSelectionButton()->isEnabled());
}

TEST(TemplateLibraryView, TheLongListKeepsCardsOnlyNearTheViewport) {
    TemplateFolderList folders{{tid(1), QStringLiteral("많은 폴더"), {}}};
    for (int i = 0; i < 2000; ++i) folders[0].templates.push_back(sample(QStringLiteral("템플릿 %1").arg(i), 10000 + i));
    TemplateScreenWorld w(folders);
    w.show();
    TemplateCardList* list = w.view->cardList();
    // rowCount() counts the templates in the list and liveCardCount() the widgets that exist for
    // them, so the second must stay small however long the list gets.
    EXPECT_EQ(list->rowCount(), 2000u);
    EXPECT_LT(list->liveCardCount(), 20);
    // Revealing the last row brings it into view and returns its card. The live count is checked
    // again afterwards, since cards left behind have to be given up or used again.
    TemplateCard* last = list->reveal(tid(10000 + 1999));
    ASSERT_TRUE(last);
    // A card may have shown another template before, so its data and its button's name are both
    // checked for leftovers.
    EXPECT_EQ(last->boundTemplate().name, QStringLiteral("템플릿 1999"));
    EXPECT_EQ(last->pasteButton()->accessibleName(), QStringLiteral("템플릿 1999, LibreOffice Writer에 템플릿 붙이기"));
    EXPECT_LT(list->liveCardCount(), 20);
    // A row far from the viewport has no card and cardFor() returns null, so callers must be ready
    // for that.
    EXPECT_FALSE(list->cardFor(tid(10000)));
}

TEST(TemplateLibraryView, CachedListsEqualAFreshComputation) {
    TemplateScreenWorld w;
    TemplateLibraryListCache cache;
    w.usage().markUsed(usageID(301), LibraryUsageStore::CollectionKind::templates);
    // The two numbers are the revisions of the folders and of the usage, by which the cache tells
    // whether its lists still hold. "first" is read before the next call, which may replace the
    // lists it refers to.
    const auto& first = cache.lists(w.model->folders(), 1, w.usage().favoriteTemplateIDs(), w.usage().recentTemplateIDs(), 1);
    EXPECT_EQ(first.all.size(), 3u);
    EXPECT_EQ(first.recent.size(), 1u);
    // The usage moved: the recent list follows; the same revisions give the same lists.
    w.usage().markUsed(usageID(101), LibraryUsageStore::CollectionKind::templates);
    // Only the usage revision goes up, from 1 to 2. That is what tells the cache to build the
    // recent list again while the folders count as unchanged.
    const auto& second = cache.lists(w.model->folders(), 1, w.usage().favoriteTemplateIDs(), w.usage().recentTemplateIDs(), 2);
    const auto fresh = TemplateLibraryLists::recentResults(TemplateLibraryLists::allResults(w.model->folders()),
                                                           w.usage().recentTemplateIDs());
    // The sizes are asserted first, so the loop cannot read past the end of the cached list.
    // Comparing ids by position checks the order as well: 101, marked last, then 301.
    ASSERT_EQ(second.recent.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(second.recent[i].savedTemplate->id, fresh[i].savedTemplate->id);
}

}  // namespace
}  // namespace qm
