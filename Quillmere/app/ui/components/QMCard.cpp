#include "app/ui/components/QMCard.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace qm {

QMCard::QMCard(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

void QMCard::paintEvent(QPaintEvent*) {
    // Cards of one size and colour share one drawn background: a long list repaints many of
    // them on every scroll frame, and an antialiased outline costs far more than a copy.
    const qreal dpr = devicePixelRatioF();
    const QColor fill = QMDesign::surface(palette());
    const QColor edge = QMDesign::border(palette());
    const QString key = QStringLiteral("qm.card:%1x%2@%3:%4:%5")
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(fill.rgba(), 0, 16)
                            .arg(edge.rgba(), 0, 16) +
                        decorationKey();
    // A card as large as a preview (a megabyte drawn) is drawn each time instead: the cache would
    // keep one such copy for every size the card ever had.
    constexpr qreal kLargestCachedArea = 256.0 * 256.0;
    const bool cached = width() * height() <= kLargestCachedArea;
    QPixmap background;
    if (!cached || !QPixmapCache::find(key, &background)) {
        background = QPixmap(size() * dpr);
        background.setDevicePixelRatio(dpr);
        background.fill(Qt::transparent);
        QPainter p(&background);
        p.setRenderHint(QPainter::Antialiasing);
        // The stroke is centred on the shape's edge, so keep half of it inside the widget.
        const QRectF r = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, fill);
        QPen pen(edge, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.strokePath(path, pen);
        paintDecoration(p);
        p.end();
        if (cached) QPixmapCache::insert(key, background);
    }
    QPainter(this).drawPixmap(0, 0, background);
}

}  // namespace qm
