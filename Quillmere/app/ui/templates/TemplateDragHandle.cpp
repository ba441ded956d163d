/*
 * Turns a left-button press followed by enough movement into a drag that carries the payload as
 * text. The press stores its position, each move measures the distance from it, and shorter moves
 * go to the base class.
 */
#include "app/ui/templates/TemplateDragHandle.h"

#include "app/ui/components/QMDesign.h"
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace qm {

TemplateDragHandle::TemplateDragHandle(QWidget* parent) : QLabel(parent) {
    const QColor tertiary = QMDesign::withAlpha(QMDesign::secondary(palette()), 0.6);
    setPixmap(QMDesign::symbol(QStringLiteral("line.3.horizontal"), tertiary).pixmap(QSize(16, 16), devicePixelRatioF()));
    setFixedSize(16, 16);
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("끌어서 옮기기"));
    setAccessibleName(QString());
}

QMimeData* TemplateDragHandle::makeMimeData() const {
    auto* data = new QMimeData;
    data->setText(m_payload);
    return data;
}

void TemplateDragHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressedAt = event->position().toPoint();
    }
    QLabel::mousePressEvent(event);
}

void TemplateDragHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return QLabel::mouseMoveEvent(event);
    // Cleared before exec(), which returns only when the drag has ended, so that later moves do
    // not start a second drag from the same press.
    m_pressed = false;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data, and Qt disposes of the drag object itself.
    drag->setMimeData(makeMimeData());
    if (const QPixmap p = pixmap(); !p.isNull()) drag->setPixmap(p);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

}  // namespace qm
