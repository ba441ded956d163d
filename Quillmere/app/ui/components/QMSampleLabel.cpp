/*
 * Paints the plate first and lets QLabel draw its text over it. The padding is the label's
 * contents margins, so it also counts in the size the label asks for.
 */
#include "app/ui/components/QMSampleLabel.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>
#include <QPainterPath>

namespace qm {

QMSampleLabel::QMSampleLabel(const QString& text, int horizontalPadding, int verticalPadding, int radius, QWidget* parent)
    : QLabel(text, parent), m_radius(radius) {
    setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void QMSampleLabel::paintEvent(QPaintEvent* event) {
    {
        // Scoped so that this painter ends before QLabel::paintEvent paints: a widget takes one
        // active painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, QMDesign::withAlpha(palette().color(QPalette::WindowText), 0.055));
    }
    QLabel::paintEvent(event);
}

}  // namespace qm
