#include "app/ui/components/QMSettingsCard.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>
#include <QPainterPath>

namespace qm {

QMSettingsCard::QMSettingsCard(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

void QMSettingsCard::setIncreasedContrast(bool on) {
    m_increasedContrast = on;
    update();
}

void QMSettingsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(fill, QMDesign::surface(palette()));
    // Drawn inside the edge: the shape inset by half the line width. Painting only, so
    // clicks reach the content.
    const double inset = lineWidth / 2;
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    p.strokePath(edge, QPen(QMDesign::withAlpha(palette().color(QPalette::WindowText), borderOpacity()), lineWidth));
}

}  // namespace qm
