/*
 * Draws a ring of twelve strokes of rising opacity and turns it one stroke per timer tick, with
 * the show and hide events starting and stopping the timer.
 */
#include "app/ui/components/BusySpinner.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>

namespace qm {

BusySpinner::BusySpinner(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms make one turn in 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent*) { m_timer.start(); }
void BusySpinner::hideEvent(QHideEvent*) { m_timer.stop(); }

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    const double r = m_size / 2.0;
    const QColor base = QMDesign::secondary(palette());
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // Stroke 0 gets 15 % of the base colour's own alpha, stroke 11 all of it.
        c.setAlphaF(float(0.15 + 0.85 * (i / 11.0)) * base.alphaF());
        p.setPen(QPen(c, std::max(1.5, m_size / 9.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        p.rotate(30);
    }
}

}  // namespace qm
