/*
 * Keeps a widget that ignores the mouse stretched over its parent and on top of its siblings, and
 * supplies the window and clipping tests its subclasses use. The constructor and each ParentChange
 * event go through watchParent, which moves the event filter to the new parent; the filter then
 * follows resizes and added siblings. An accessibility factory, installed once per process, hides
 * these widgets from assistive technology.
 */
#include "app/ui/shell/GUIPerformanceOverlay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <mutex>

namespace qm {

namespace {

// Present in the tree (Qt lists every child) but invisible and without a role, so
// assistive technology skips it.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* overlayAccessible(const QString&, QObject* object) {
    // Also matches subclasses; null for other objects leaves them to the remaining factories.
    if (auto* overlay = qobject_cast<GUIPerformanceOverlay*>(object)) return new HiddenAccessible(overlay);
    return nullptr;
}

}  // namespace

GUIPerformanceOverlay::GUIPerformanceOverlay(QWidget* parent) : QWidget(parent) {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(overlayAccessible); });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    watchParent();
}

bool GUIPerformanceOverlay::windowIsForeground(const QWidget* window) {
    return window && window->isVisible() && window->isActiveWindow() &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool GUIPerformanceOverlay::isKeyWindowOfActiveApplication(const QWidget* window) {
    return window && QGuiApplication::applicationState() == Qt::ApplicationActive && window->isActiveWindow();
}

// Walks up to the window, shifting the rectangle into each parent's coordinates and clipping it
// there. A 100 by 40 child at (10, -15) in a 200 by 50 window gives x 10, y 0, 100 by 25. Null, a
// broken parent chain or no overlap gives an empty rectangle.
QRect GUIPerformanceOverlay::visibleRectInWindow(const QWidget* widget) {
    if (!widget) return {};
    QRect r(QPoint(0, 0), widget->size());
    const QWidget* at = widget;
    while (!at->isWindow()) {
        r.translate(at->pos());
        at = at->parentWidget();
        if (!at) return {};
        r &= at->rect();
        if (r.isEmpty()) return {};
    }
    return r;
}

QWidget* GUIPerformanceOverlay::contentWidget(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget()) return main->centralWidget();
    return window;
}

bool GUIPerformanceOverlay::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The filter and geometry move first, so parentChanged already sees the new parent's size.
        watchParent();
        parentChanged();
    }
    return QWidget::event(event);
}

void GUIPerformanceOverlay::watchParent() {
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (!m_watched) return;
    m_watched->installEventFilter(this);
    // The filter reports only later resizes, so the current size is taken over now.
    setGeometry(m_watched->rect());
    raise();
}

bool GUIPerformanceOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Resize: setGeometry(m_watched->rect()); break;
        // A sibling added later would otherwise stack above and hide repaints from us.
        case QEvent::ChildAdded:
            if (static_cast<QChildEvent*>(event)->child() != this) raise();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
