// Section switching by menu and notification, the Corwell-tab rules and the menu digits.
#include "../EventWaits.h"
#include "../WindowWorld.h"
#include "app/ui/components/QMReadingOrder.h"
#include "app/ui/shell/HeaderNavigation.h"
#include "app/ui/shell/MainWindow.h"
#include "app/ui/shell/RootContentView.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QTimer>

namespace qm {
namespace {

using test::WindowWorld;

// Gives one line such as "템플릿=Ctrl+1 수정 도구=Ctrl+2", so a single comparison covers titles, order
// and shortcuts. Portable text keeps the key names the same on every platform and in every
// language.
QString menuSummary(QMenu* menu) {
    QStringList rows;
    for (QAction* a : menu->actions()) rows << a->text() + QLatin1Char('=') + a->shortcut().toString(QKeySequence::PortableText);
    return rows.join(QLatin1Char(' '));
}

// The fifth section needs both the pack and the setting; either one alone leaves four items.
TEST(MainWindowNavigation, MenuItemsFollowTheVisibleSectionsWithoutSkippingDigits) {
    const QString four = QStringLiteral("템플릿=Ctrl+1 수정 도구=Ctrl+2 예배 준비 도우미=Ctrl+3 교리와 장정=Ctrl+4");
    const QString five = four + QStringLiteral(" 코웰 설교=Ctrl+5");
    struct Row {
        bool pack;
        bool tab;
        QString menu;
    };
    for (const Row& row : {Row{false, false, four}, Row{false, true, four}, Row{true, false, four}, Row{true, true, five}}) {
        WindowWorld world;
        // Built before the setting and the pack change, so the menu has to update itself and not
        // merely start out right.
        MainWindow window(world.context(), QStringLiteral("템플릿"));
        world.model->setCorwellSeparateTab(row.tab);
        if (row.pack) world.installPack();
        // Lets queued updates run before the menu and the header are read.
        WindowWorld::settle();
        EXPECT_EQ(menuSummary(window.navigationMenu()), row.menu) << row.pack << row.tab;
        EXPECT_EQ(window.root()->navigation()->segmentCount(), row.pack && row.tab ? 5 : 4);
        // The picker's minimum width grows with the fifth button, from 340 to 460.
        EXPECT_EQ(window.root()->navigation()->minimumWidth(), row.pack && row.tab ? 460 : 340);
    }
}

TEST(MainWindowNavigation, MenuItemSwitchesTheSectionThroughTheNotification) {
    WindowWorld world;
    MainWindow window(world.context(), QStringLiteral("템플릿"));
    QStringList posted;
    // The lambda runs directly inside the emitting call, so the list is complete as soon as
    // trigger() returns.
    QObject::connect(&world.hub, &NotificationHub::posted, [&](const QString& name, const QVariantMap& payload) {
        posted << name + QLatin1Char(':') + payload.value(notificationObjectKey).toString();
    });
    // Actions count from zero, so this is the fourth item, the one with Ctrl+4.
    window.navigationMenu()->actions().at(3)->trigger();
    // Comparing the whole list also proves that one trigger posts exactly one notification, with
    // the section's title as its object.
    EXPECT_EQ(posted, QStringList{QStringLiteral("Quillmere.NavigateMainSection:교리와 장정")});
    // Read without settling: the switch has happened by the time trigger() returns.
    EXPECT_EQ(window.root()->section(), MainSection::doctrine);
    EXPECT_TRUE(window.root()->navigation()->segment(MainSection::doctrine)->isChecked());
    window.navigationMenu()->actions().at(1)->trigger();
    EXPECT_EQ(window.root()->section(), MainSection::editor);
}

// The section buttons as an assistive technology presses or toggles them: the section
// switches, as with a click.
TEST(MainWindowNavigation, SectionButtonsSwitchTheSectionThroughTheirAccessibleActions) {
    WindowWorld world;
    MainWindow window(world.context(), QStringLiteral("템플릿"));
    WindowWorld::settle();
    // Starts from the templates section and comes back to it last, so every row is a real change
    // of section.
    const std::pair<MainSection, QString> rows[] = {
        {MainSection::sermon, QAccessibleActionInterface::toggleAction()},
        {MainSection::doctrine, QAccessibleActionInterface::pressAction()},
        {MainSection::templates, QAccessibleActionInterface::toggleAction()},
    };
    for (const auto& [section, action] : rows) {
        QAbstractButton* button = window.root()->navigation()->segment(section);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(iface && iface->actionInterface());
        // Checked before the action runs, so a missing action is not mistaken for a section that
        // failed to switch.
        ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action)) << rawValue(section).toStdString();
        iface->actionInterface()->doAction(action);
        // Lets work queued by the action finish before the section is read.
        WindowWorld::settle();
        EXPECT_EQ(window.root()->section(), section) << rawValue(section).toStdString();
        EXPECT_TRUE(button->isChecked());
        // The widget and its accessible interface must agree, since a screen reader sees only the
        // latter.
        EXPECT_TRUE(iface->state().checked);
    }
}

// By keyboard: Tab goes from section button to section button, also once one of them has had
// the focus; a click on the shown section keeps it shown and checked.
TEST(MainWindowNavigation, EverySectionButtonIsATabStopAndTheShownOneStaysChecked) {
    WindowWorld world;
    MainWindow window(world.context(), QStringLiteral("템플릿"));
    window.show();
    // A widget gets the keyboard focus only in an active window, so this has to come before
    // setFocus.
    ASSERT_TRUE(test::activate(window));
    WindowWorld::settle();
    HeaderNavigation* navigation = window.root()->navigation();
    navigation->segment(MainSection::templates)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return navigation->segment(MainSection::templates)->hasFocus(); }));
    QStringList visited;
    // Without a pack there are four section buttons, so three steps from the first reach all the
    // others.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QMDesign::moveFocusInReadingOrder(&window, true));
        auto* button = qobject_cast<QAbstractButton*>(window.focusWidget());
        // The substitute text makes a wrong stop appear in the comparison below and avoids reading
        // through a null pointer.
        visited << (button ? button->text() : QStringLiteral("(not a button)"));
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("수정 도구"), QStringLiteral("예배 준비 도우미"), QStringLiteral("교리와 장정")}));

    // A second click could uncheck an ordinary checkable button; here it must leave both the
    // section and the check mark.
    navigation->segment(MainSection::templates)->click();
    EXPECT_EQ(window.root()->section(), MainSection::templates);
    EXPECT_TRUE(navigation->segment(MainSection::templates)->isChecked());
    navigation->segment(MainSection::doctrine)->click();
    EXPECT_EQ(window.root()->section(), MainSection::doctrine);
    EXPECT_TRUE(navigation->segment(MainSection::doctrine)->isChecked());
    // Only one button stays checked, so choosing a section has to release the one before.
    EXPECT_FALSE(navigation->segment(MainSection::templates)->isChecked());
}

TEST(MainWindowNavigation, InitialSectionTakesOnlyASectionTitle) {
    WindowWorld world;
    EXPECT_EQ(RootContentView(world.context(), QStringLiteral("교리와 장정")).section(), MainSection::doctrine);
    // The beginning of a title is not enough: this text is a prefix of the doctrine title and
    // falls back to the templates section.
    EXPECT_EQ(RootContentView(world.context(), QStringLiteral("교리")).section(), MainSection::templates);
}

TEST(MainWindowNavigation, NotificationIgnoresWhatIsNotAShownSection) {
    WindowWorld world;
    // Starts in a section other than the fallback, so a bad value that reset the window to
    // templates would be noticed.
    RootContentView root(world.context(), QStringLiteral("수정 도구"));
    world.model->setCorwellSeparateTab(true);  // no pack: the tab stays hidden
    // A number, part of a title, the title of a hidden section and no value at all; each must
    // leave the section alone.
    for (const QVariant& object : {QVariant(3), QVariant(QStringLiteral("교리")), QVariant(QStringLiteral("코웰 설교")), QVariant()}) {
        world.hub.post(navigateMainSectionNotification, {{notificationObjectKey, object}});
        EXPECT_EQ(root.section(), MainSection::editor) << object.toString().toStdString();
    }
    // A valid title still works afterwards, so the silence above was not a lost connection.
    world.hub.post(navigateMainSectionNotification, {{notificationObjectKey, QStringLiteral("예배 준비 도우미")}});
    EXPECT_EQ(root.section(), MainSection::sermon);
}

TEST(MainWindowNavigation, CorwellSectionSelectsTheCorwellMaterialAndLeavingItRestoresTheLastKind) {
    WindowWorld world;
    world.installPack();
    world.model->setCorwellSeparateTab(true);
    // Chosen before the Corwell section opens, so this is the kind that has to come back when it
    // is left.
    world.model->setSermonMaterialKind(SermonMaterialKind::hymn);
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    world.hub.post(navigateMainSectionNotification, {{notificationObjectKey, QStringLiteral("코웰 설교")}});
    EXPECT_EQ(root.section(), MainSection::corwell);
    EXPECT_EQ(world.model->sermonMaterialKind(), SermonMaterialKind::corwell);
    // Leaving for the sermon section must replace the Corwell kind, which now has a section of its
    // own.
    root.setSection(MainSection::sermon);
    EXPECT_EQ(world.model->sermonMaterialKind(), SermonMaterialKind::hymn);
}

TEST(MainWindowNavigation, CorwellTabRuleReactsToChangesOnly) {
    WindowWorld world;
    world.installPack();
    RootContentView root(world.context(), QStringLiteral("예배 준비 도우미"));
    // The tab is still hidden, so this kind is shown inside the sermon section.
    world.model->setSermonMaterialKind(SermonMaterialKind::corwell);

    world.model->setCorwellSeparateTab(true);  // became shown: the Corwell kind moves to its section
    EXPECT_EQ(root.section(), MainSection::corwell);
    world.model->setCorwellSeparateTab(false);  // hidden again: back to the sermon section, kind kept
    EXPECT_EQ(root.section(), MainSection::sermon);
    EXPECT_EQ(world.model->sermonMaterialKind(), SermonMaterialKind::corwell);

    world.model->setCorwellSeparateTab(true);
    root.setSection(MainSection::sermon);  // the sermon section returns to the last other kind
    // Choosing the Corwell kind while the tab is already shown does not change the section; only
    // the tab's appearing moves it.
    world.model->setSermonMaterialKind(SermonMaterialKind::corwell);
    world.model->setCorwellSeparateTab(true);  // assigned again, unchanged: no move
    EXPECT_EQ(root.section(), MainSection::sermon);

    root.setSection(MainSection::corwell);
    // The setting stays on, so the missing pack alone hides the tab and sends the window back to
    // the sermon section.
    world.removePack();  // losing the pack loses the tab
    EXPECT_EQ(root.section(), MainSection::sermon);
}

TEST(MainWindowNavigation, DuplicateSpaceItemRunsTheLocalToolOnTheRunner) {
    WindowWorld world;
    MainWindow window(world.context(), QStringLiteral("교리와 장정"));
    EXPECT_EQ(window.collapseSpacesAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    window.collapseSpacesAction()->trigger();
    // Stops on a wrong count, because the next line reads the first run.
    ASSERT_EQ(world.runner->runs.size(), 1u);
    EXPECT_EQ(world.runner->runs[0], LocalEditingTool::collapseSpaces);

    // A copy of the context without a runner: the item still exists in the second window but is
    // disabled.
    auto context = world.context();
    context.actions.localEditingToolRunner.reset();
    MainWindow without(context, QStringLiteral("템플릿"));
    EXPECT_FALSE(without.collapseSpacesAction()->isEnabled());
}

// "퀼미어 종료" (Ctrl+Q) in the "퀼미어" menu ends the application's event loop normally, so
// the quit-time clean-up runs.
TEST(MainWindowNavigation, QuitIsInTheAppMenuWithControlQ) {
    WindowWorld world;
    MainWindow window(world.context(), QStringLiteral("템플릿"));
    QAction* quit = window.quitAction();
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->text(), QStringLiteral("퀼미어 종료"));
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // Finds the menu by its object name, so that name has to stay even if the visible title
    // changes.
    EXPECT_TRUE(window.findChild<QMenu*>(QStringLiteral("scrivel.menu.app"))->actions().contains(quit));
    bool timedOut = false;
    QTimer guard;  // stops a loop the action did not end
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        // Ends the loop with 1, which the normal quit never returns, so a dead action fails the
        // test and does not hang it.
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    // Queued so that it fires once the loop below is running; a quit before exec() would have no
    // effect.
    QTimer::singleShot(0, quit, &QAction::trigger);
    // The nested loop returns 0 only if the action ended it, not the guard.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

}  // namespace
}  // namespace qm
