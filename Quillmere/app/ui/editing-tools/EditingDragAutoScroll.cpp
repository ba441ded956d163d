/*
 * Holds two timers that act during a workspace drag: one scrolls the list under the pointer, the
 * other drops the preview once the pointer is outside the workspace. Both start and stop through
 * updateActivity(), which runs on the session's sourceChanged and on show and hide events of the
 * watched widget. Each tick reads the pointer through a supplied function instead of relying on
 * mouse events, and checks the conditions again before acting.
 */
#include "app/ui/editing-tools/EditingDragAutoScroll.h"

#include "editing-tools/EditingDragAutoScrollStep.h"
#include "editing-tools/EditingDragSession.h"
#include "platform/Clock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>
#include <cmath>

namespace qm {

namespace {

// Depth-first in child order, the widget itself first.
QAbstractScrollArea* autoScrollFirstArea(QWidget* root, const QWidget* skip) {
    // Only skip itself is passed over; its children are still searched.
    if (root != skip)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(root)) return area;
    for (QObject* child : root->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            if (auto* found = autoScrollFirstArea(w, skip)) return found;
    return nullptr;
}

// The shared condition for both timers. The session may be gone already, since the callers hold it
// in a QPointer that turns null.
bool autoScrollRunsFor(const QWidget* w, const EditingDragSession* session) {
    return w->isVisible() && session && session->source();
}

}  // namespace

EditingDragAutoScroll::EditingDragAutoScroll(QWidget* observer, EditingDragSession& session, const Clock& clock,
                                             std::function<QPoint()> pointer)
    : QObject(observer), m_observer(observer), m_session(&session), m_clock(clock), m_pointer(std::move(pointer)) {
    // QTimer takes whole milliseconds: 1/60 s is 16.67 ms and becomes 17. The speed does not
    // suffer, as tick() passes on the time really elapsed.
    m_timer.setInterval(int(std::lround(EditingDragAutoScrollStep::interval * 1000)));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EditingDragAutoScroll::tick);
    connect(&session, &EditingDragSession::sourceChanged, this, &EditingDragAutoScroll::updateActivity);
    observer->installEventFilter(this);
    updateActivity();
}

bool EditingDragAutoScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_observer) {
        // Under a new parent the widget may sit in another list, so the remembered one is dropped.
        if (event->type() == QEvent::ParentChange) m_cached.clear();
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::ParentChange)
            updateActivity();
    }
    return false;
}

void EditingDragAutoScroll::updateActivity() {
    if (autoScrollRunsFor(m_observer, m_session)) {
        // A running timer keeps its time and offset; resetting them on every signal would lose the
        // fraction scrolled so far.
        if (m_timer.isActive()) return;
        m_lastTick = m_clock.uptime();
        // NaN marks the offset as unknown, so the first tick that gets that far takes it from the
        // scroll bar.
        m_offset = std::nan("");
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

QAbstractScrollArea* EditingDragAutoScroll::observedScrollArea() {
    // The remembered area serves as long as it exists and shares the observer's window; otherwise
    // the search starts over.
    if (m_cached && m_cached->window() == m_observer->window()) return m_cached;
    QAbstractScrollArea* found = nullptr;
    // The enclosing one: the observer sits in its viewport.
    for (QWidget* w = m_observer->parentWidget(); w && !found; w = w->parentWidget())
        found = qobject_cast<QAbstractScrollArea*>(w);
    QWidget* ancestor = m_observer->parentWidget();
    for (int level = 0; !found && ancestor && level < 3; ++level, ancestor = ancestor->parentWidget())
        found = autoScrollFirstArea(ancestor, m_observer);
    if (found) m_cached = found;
    return found;
}

void EditingDragAutoScroll::tick() {
    const double now = m_clock.uptime();
    const double dt = now - m_lastTick;
    // Updated before the early returns below, so time spent without a list or outside the viewport
    // does not add up to one large jump later.
    m_lastTick = now;
    if (!autoScrollRunsFor(m_observer, m_session)) return;
    QAbstractScrollArea* area = observedScrollArea();
    if (!area) return;
    QWidget* viewport = area->viewport();
    QScrollBar* bar = area->verticalScrollBar();
    // Qt's y grows downwards: the pointer's y in the viewport is its distance from the top.
    const QPoint local = viewport->mapFromGlobal(m_pointer());
    if (!viewport->rect().contains(local)) return;
    // With the bar at 100 and 0.3 added per tick, the offset goes 100.3, then 100.6, and the bar
    // moves to 101. Rounding 100.6 gives 101 too, so the fraction is kept. If a wheel then moves
    // the bar to 140, the values differ and the offset restarts at 140.
    if (std::isnan(m_offset) || std::lround(m_offset) != bar->value()) m_offset = bar->value();
    const auto next = EditingDragAutoScrollStep::next(local.y(), viewport->height(), dt, m_offset, bar->minimum(),
                                                      bar->maximum());
    if (!next) return;
    m_offset = *next;
    bar->setValue(int(std::lround(*next)));
}

EditingDragBoundary::EditingDragBoundary(QWidget* workspace, EditingDragSession& session, std::function<QPoint()> pointer)
    : QObject(workspace), m_workspace(workspace), m_session(&session), m_pointer(std::move(pointer)) {
    m_timer.setInterval(120);
    connect(&m_timer, &QTimer::timeout, this, &EditingDragBoundary::tick);
    connect(&session, &EditingDragSession::sourceChanged, this, &EditingDragBoundary::updateActivity);
    workspace->installEventFilter(this);
    updateActivity();
}

bool EditingDragBoundary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_workspace && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) updateActivity();
    return false;
}

void EditingDragBoundary::updateActivity() {
    if (autoScrollRunsFor(m_workspace, m_session)) {
        // Starting a running timer again would begin its 120 ms anew and could put the check off
        // repeatedly.
        if (!m_timer.isActive()) m_timer.start();
    } else {
        m_timer.stop();
    }
}

void EditingDragBoundary::tick() {
    if (!autoScrollRunsFor(m_workspace, m_session)) return;
    // Repeats on each tick for as long as the pointer stays outside, not only when it crosses the
    // edge.
    if (!m_workspace->rect().contains(m_workspace->mapFromGlobal(m_pointer()))) m_session->clearPreview();
}

}  // namespace qm
