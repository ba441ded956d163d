/*
 * Assembles the main window's content and menus, and ties them to the model and the hooks in the
 * context. The navigation menu is rebuilt whenever a model change may alter the visible sections,
 * and its items only post a notification. The quit action and the window's close button share one
 * confirmation, whose positive answer is remembered. Changes of the busy state decide whether the
 * window is kept on top and whether Escape cancels work.
 */
#include "app/ui/shell/MainWindow.h"

#include "app/AppModel.h"
#include "app/ui/shell/CancelAction.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMReadingOrder.h"
#include "app/ui/shell/RootContentView.h"
#include "platform/NotificationHub.h"
#include "platform/WindowLayering.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QMenuBar>

namespace qm {

MainWindow::MainWindow(const WindowContext& context, const QString& initialSection, QWidget* parent)
    : QMainWindow(parent), m_context(context) {
    setObjectName(QStringLiteral("scrivel.mainWindow"));
    setWindowTitle(QStringLiteral("퀼미어"));
    // Made before the menus, because the settings action connects to it.
    m_root = new RootContentView(m_context, initialSection, this);
    setCentralWidget(m_root);
    // The ideal size where the screen has room for it (a laptop's has not).
    resize(QMDesign::fittedToScreen(QSize(1120, 800), this));

    m_navigationMenu = menuBar()->addMenu(QStringLiteral("이동"));
    m_navigationMenu->setObjectName(QStringLiteral("scrivel.menu.navigate"));
    m_appMenu = menuBar()->addMenu(QStringLiteral("퀼미어"));
    m_appMenu->setObjectName(QStringLiteral("scrivel.menu.app"));

    QAction* settings = m_appMenu->addAction(QStringLiteral("설정…"));
    settings->setObjectName(QStringLiteral("scrivel.menu.settings"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setShortcutContext(Qt::ApplicationShortcut);
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, m_root, &RootContentView::showSettings);
    m_appMenu->addSeparator();
    m_guide = m_appMenu->addAction(QStringLiteral("처음 사용 안내"));
    m_guide->setObjectName(QStringLiteral("scrivel.menu.firstRunGuide"));
    connect(m_guide, &QAction::triggered, this, &MainWindow::firstRunGuideRequested);
    m_appMenu->addSeparator();
    m_collapseSpaces = m_appMenu->addAction(QStringLiteral("선택 영역 중복 공백 정리"));
    m_collapseSpaces->setObjectName(QStringLiteral("scrivel.menu.collapseSpaces"));
    m_collapseSpaces->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    m_collapseSpaces->setShortcutContext(Qt::ApplicationShortcut);
    auto runner = m_context.actions.localEditingToolRunner;
    // Decided once: without a runner the action stays disabled for the window's lifetime.
    m_collapseSpaces->setEnabled(bool(runner));
    connect(m_collapseSpaces, &QAction::triggered, this, [runner] {
        if (!runner) return;
        // Not awaited: the model's busy guard refuses overlapping work.
        [](std::shared_ptr<LocalEditingToolRunner> r) -> QCoro::Task<> {
            // The runner comes in as a parameter because a coroutine copies its parameters into
            // its frame. A capture would live in the temporary lambda, which is gone by the time a
            // suspended task resumes.
            co_await r->runLocalEditingTool(LocalEditingTool::collapseSpaces);
        }(runner);
    });

    m_appMenu->addSeparator();
    m_quit = m_appMenu->addAction(QStringLiteral("퀼미어 종료"));
    m_quit->setObjectName(QStringLiteral("scrivel.menu.quit"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setShortcutContext(Qt::ApplicationShortcut);
    m_quit->setMenuRole(QAction::QuitRole);
    // Quitting runs the application's own clean-up (a preview run removes its state).
    connect(
        m_quit, &QAction::triggered, this, [this] {
            // Queued, so the question is asked from the event loop after the menu's own handling
            // of the click has returned.
            if (quitConfirmed()) QCoreApplication::quit();
        },
        Qt::QueuedConnection);

    // The first fill; the two connections below cover both values that decide whether the last
    // section is visible.
    rebuildNavigationMenu();
    connect(m_context.model, &AppModel::vantorPackSummaryChanged, this, &MainWindow::rebuildNavigationMenu);
    connect(m_context.model, &AppModel::corwellSeparateTabChanged, this, &MainWindow::rebuildNavigationMenu);
    connect(m_context.model, &AppModel::isBusyChanged, this, &MainWindow::keepAboveWhileBusy);
}

bool MainWindow::quitConfirmed() {
    // Only a yes is remembered. After a no, the next attempt asks again; after a yes, a close
    // event that follows the quit passes without a second question. A missing hook counts as a
    // yes.
    if (!m_quitConfirmed) m_quitConfirmed = !m_context.actions.confirmQuit || m_context.actions.confirmQuit();
    return m_quitConfirmed;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!quitConfirmed()) {
        event->ignore();
        return;
    }
    // The close is handled first, and the quit is queued to run after this event. It is requested
    // only when a confirmation hook is set.
    QMainWindow::closeEvent(event);
    // Another window left open would keep the application running without its main window.
    if (m_context.actions.confirmQuit) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape during work is taken. Shift+Escape, or Escape while idle, goes on to the
    // base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_context.model->isBusy()) {
        cancelCurrentWork(*m_context.model);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keepAboveWhileBusy() {
    // On the native window: the widget's own flags would hide and show it again. The work
    // that made us busy activates the host only after this returns, so the layering settles
    // first and the host comes up below us.
    QWindow* window = windowHandle();
    // There is no native window until the widget has first been created on screen, and a hidden
    // one needs no raising.
    if (!window || !isVisible()) return;
    // The busy state is passed on as it is, so the same call lifts the window when work starts and
    // lets it down when work ends.
    if (m_context.layering)
        m_context.layering->keepAbove(*window, m_context.model->isBusy());
    else
        window->setFlag(Qt::WindowStaysOnTopHint, m_context.model->isBusy());
}

bool MainWindow::focusNextPrevChild(bool next) {
    // The base class gets its turn only when the reading order finds nowhere to move.
    return QMDesign::moveFocusInReadingOrder(this, next) || QMainWindow::focusNextPrevChild(next);
}

void MainWindow::rebuildNavigationMenu() {
    // actions() returns a list of its own, so removing entries while looping is fine. Deletion is
    // deferred in case the rebuild was set off from one of these actions.
    for (QAction* a : m_navigationMenu->actions()) {
        m_navigationMenu->removeAction(a);
        a->deleteLater();
    }
    const bool showsCorwell = m_context.model->hasVantorPack() && m_context.model->corwellSeparateTab();
    const auto sections = visibleMainSections(showsCorwell);
    for (size_t i = 0; i < sections.size(); ++i) {
        const QString title = rawValue(sections[i]);
        QAction* a = m_navigationMenu->addAction(title);
        a->setObjectName(QStringLiteral("scrivel.menu.navigate.%1").arg(i + 1));
        // Digits follow the position: index 0 gets Ctrl+1. Four visible sections end at Ctrl+4,
        // and the fifth adds Ctrl+5.
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(i))));
        NotificationHub* hub = m_context.hub;
        // The title is captured by value and names the target, so the item does not depend on its
        // position.
        connect(a, &QAction::triggered, this, [hub, title] {
            if (hub) hub->post(navigateMainSectionNotification, {{notificationObjectKey, title}});
        });
    }
}

}  // namespace qm
