#include "app/ui/components/QMCard.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>
#include <QPainterPath>

namespace qm {

QMCard::QMCard(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

void QMCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the shape's edge, so keep half of it inside the widget.
    const QRectF r = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, QMDesign::surface(palette()));
    QPen pen(QMDesign::border(palette()), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}

}  // namespace qm
