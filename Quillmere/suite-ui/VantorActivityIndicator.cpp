/*
 * Draws a spinner by repainting twelve fading spokes at an angle that a timer advances while the
 * widget is shown.
 */
#include "suite-ui/VantorActivityIndicator.h"

#include "suite-ui/VantorStyleTokens.h"
#include <QPainter>

VantorActivityIndicator::VantorActivityIndicator(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("진행 중"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A step equals the gap between two spokes, so the fade moves on by one spoke per tick,
        // and twelve ticks of 80 ms make a full turn in 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void VantorActivityIndicator::showEvent(QShowEvent*) { m_timer.start(); }
void VantorActivityIndicator::hideEvent(QHideEvent*) { m_timer.stop(); }

void VantorActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    const double r = m_size / 2.0;
    const QColor base = VantorStyleTokens::secondary(palette());
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // Opacity rises from 15% at spoke 0 to 100% at spoke 11, multiplied by the base colour's
        // own alpha.
        c.setAlphaF(float(0.15 + 0.85 * (i / 11.0)) * base.alphaF());
        p.setPen(QPen(c, std::max(1.5, m_size / 9.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        p.rotate(30);
    }
}
