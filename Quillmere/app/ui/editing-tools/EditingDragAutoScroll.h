#pragma once
// Scrolls the list a widget sits in while a workspace drag holds the pointer near the top or
// bottom edge of the list's visible area. Its timer (1/60 s) runs exactly while a drag is
// under way and the widget is shown; QDrag::exec runs an event loop of its own, in which the
// timer keeps firing. The list is the widget's enclosing scroll area, else the first one
// found depth-first under its parent, grandparent or great-grandparent.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace qm {

class Clock;
class EditingDragSession;

class EditingDragAutoScroll : public QObject {
    Q_OBJECT
public:
    // pointer: the pointer in global coordinates (QCursor::pos() in the program).
    EditingDragAutoScroll(QWidget* observer, EditingDragSession& session, const Clock& clock,
                          std::function<QPoint()> pointer);

    bool isActive() const { return m_timer.isActive(); }
    // One tick, as the timer runs it.
    void tick();
    QAbstractScrollArea* observedScrollArea();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActivity();

    QWidget* m_observer;
    QPointer<EditingDragSession> m_session;
    const Clock& m_clock;
    std::function<QPoint()> m_pointer;
    QTimer m_timer;
    QPointer<QAbstractScrollArea> m_cached;
    double m_lastTick = 0;
    // The position kept between ticks in fractions of a pixel, so that slow speeds still
    // move; taken again from the scroll bar whenever something else moved it.
    double m_offset = 0;
};

// Returns the preview to the original order when the pointer leaves the workspace during a
// drag; checks every 0.12 s while a drag is under way and the widget is shown.
class EditingDragBoundary : public QObject {
    Q_OBJECT
public:
    EditingDragBoundary(QWidget* workspace, EditingDragSession& session, std::function<QPoint()> pointer);

    bool isActive() const { return m_timer.isActive(); }
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActivity();

    QWidget* m_workspace;
    QPointer<EditingDragSession> m_session;
    std::function<QPoint()> m_pointer;
    QTimer m_timer;
};

}  // namespace qm
