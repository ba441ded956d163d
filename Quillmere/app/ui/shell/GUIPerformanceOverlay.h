#pragma once
// The common ground of the interface-timing views: an invisible, non-interactive widget
// that fills its parent and stays above its siblings, so every repaint of that area reaches
// its paintEvent. It is left out of the accessibility tree.
#include <QRect>
#include <QWidget>

namespace qm {

class GUIPerformanceOverlay : public QWidget {
    Q_OBJECT
public:
    explicit GUIPerformanceOverlay(QWidget* parent);

    // Visible, the key window, and the application active.
    static bool windowIsForeground(const QWidget* window);
    // The application is active and its key window is this one.
    static bool isKeyWindowOfActiveApplication(const QWidget* window);
    // The part of the widget not clipped away by its ancestors, in window coordinates.
    static QRect visibleRectInWindow(const QWidget* widget);
    // The window's content: the central widget of a main window, otherwise the window itself.
    static QWidget* contentWidget(QWidget* window);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called after the widget got a new parent (and follows that parent's size).
    virtual void parentChanged() {}

private:
    void watchParent();
    QWidget* m_watched = nullptr;
};

}  // namespace qm
