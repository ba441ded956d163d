#pragma once
// A main window: the root content with the "이동" and "퀼미어" menus. The "이동" items
// follow the visible sections, so their Ctrl+digit shortcuts never skip a digit.
// While work runs the window stays above the host's (which the work brings forward), so that
// "작업 취소" can be reached, and Escape in the window cancels too.
#include "app/ui/shell/WindowContext.h"
#include <QMainWindow>

class QMenu;

namespace qm {

class RootContentView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const WindowContext& context, const QString& initialSection, QWidget* parent = nullptr);
    RootContentView* root() const { return m_root; }
    QMenu* navigationMenu() const { return m_navigationMenu; }
    QMenu* appMenu() const { return m_appMenu; }
    QAction* guideAction() const { return m_guide; }
    QAction* collapseSpacesAction() const { return m_collapseSpaces; }
    QAction* quitAction() const { return m_quit; }

signals:
    void firstRunGuideRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the main window ends the application: asked first, as the menu's quit is.
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab follow the screen's reading order, whenever its rows were made.
    bool focusNextPrevChild(bool next) override;

private:
    void rebuildNavigationMenu();
    void keepAboveWhileBusy();
    // Whether quitting may go on; asked once per quit.
    bool quitConfirmed();
    WindowContext m_context;
    bool m_quitConfirmed = false;
    RootContentView* m_root;
    QMenu* m_navigationMenu;
    QMenu* m_appMenu;
    QAction* m_guide;
    QAction* m_collapseSpaces;
    QAction* m_quit;
};

}  // namespace qm
