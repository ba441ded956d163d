/*
 * Turns the many small geometry events of a text edit and its document into one deferred callback.
 * The resize and move overrides let QTextEdit do its own work first, drop steps of half a point or
 * less and then ask for a notification. A flag merges the requests made before the zero timer
 * fires.
 */
#include "doctrine-ui/SelectableTextBlock/DoctrineReadinessTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>

namespace doctrine {

DoctrineReadinessTextView::DoctrineReadinessTextView(QWidget* parent) : QTextEdit(parent) {
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF&) { scheduleReadinessChanged(); });
}

bool DoctrineReadinessTextView::movedBeyondHalfPoint(QPointF before, QPointF after) {
    // The limit is exclusive: going from 10 to 10.5 is no move, going from 10 to 10.6 is one.
    return std::abs(before.x() - after.x()) > 0.5 || std::abs(before.y() - after.y()) > 0.5;
}

bool DoctrineReadinessTextView::resizedBeyondHalfPoint(QSizeF before, QSizeF after) {
    return std::abs(before.width() - after.width()) > 0.5 || std::abs(before.height() - after.height()) > 0.5;
}

void DoctrineReadinessTextView::frameWillChange(QRectF before, QRectF after) {
    if (resizedBeyondHalfPoint(before.size(), after.size()) || movedBeyondHalfPoint(before.topLeft(), after.topLeft()))
        scheduleReadinessChanged();
}

void DoctrineReadinessTextView::scheduleReadinessChanged() {
    if (m_scheduled) return;
    m_scheduled = true;
    QPointer<DoctrineReadinessTextView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Cleared before the callback runs, so a geometry change made inside it can schedule
        // another turn instead of being swallowed.
        self->m_scheduled = false;
        if (self->readinessChanged) self->readinessChanged();
    });
}

void DoctrineReadinessTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // An invalid old size gives nothing to compare with, so it counts as a change.
    if (event->oldSize().isValid() && !resizedBeyondHalfPoint(event->oldSize(), event->size())) return;
    scheduleReadinessChanged();
}

void DoctrineReadinessTextView::moveEvent(QMoveEvent* event) {
    QTextEdit::moveEvent(event);
    if (!movedBeyondHalfPoint(event->oldPos(), event->pos())) return;
    scheduleReadinessChanged();
}

bool DoctrineReadinessTextView::event(QEvent* event) {
    const bool handled = QTextEdit::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        scheduleReadinessChanged();
        break;
    default:
        break;
    }
    return handled;
}

}  // namespace doctrine
