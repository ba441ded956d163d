/*
 * Builds a fixed-width block: a painted icon tile on the left and two stacked text labels beside
 * it. The constructor makes everything once and keeps no pointers, since Qt's parent ownership
 * deletes the children with the widget. The tile draws itself from the current palette each time
 * it is painted.
 */
#include "app/ui/shell/HeaderIdentity.h"

#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qm {

namespace {

// The accent symbol on a rounded tile of the accent colour at 10 %.
class IconTile : public QWidget {
public:
    explicit IconTile(QWidget* parent) : QWidget(parent) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 13, 13);
        const QColor accent = QMDesign::accent(palette());
        p.fillPath(tile, QMDesign::withAlpha(accent, 0.1));
        // Asked for at the screen's pixel ratio so that the symbol stays sharp: at a ratio of 2,
        // 22 units need 44 device pixels a side.
        const QPixmap icon = QMDesign::symbol(QStringLiteral("doc.text.fill"), accent).pixmap(QSize(22, 22), devicePixelRatioF());
        // Centred in the tile: (44 - 22) / 2 leaves 11 on each side.
        p.drawPixmap(QRect(11, 11, 22, 22), icon);
    }
};

}  // namespace

HeaderIdentity::HeaderIdentity(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scrivel.header.identity"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(11);
    row->addWidget(new IconTile(this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QMLabel(QStringLiteral("퀼미어"), QMDesign::TextStyle::body, QMLabel::Tone::primary, this);
    // Set after construction, so it takes the place of the body style's font.
    name->setFont(QMDesign::systemFont(19, QFont::Bold));
    name->setAccessibleName(QStringLiteral("퀼미어"));
    texts->addWidget(name);
    texts->addWidget(new QMLabel(QStringLiteral("교회와 사역을 위한 문서 도구"), QMDesign::TextStyle::caption,
                                 QMLabel::Tone::secondary, this));
    row->addLayout(texts);
    // Keeps its natural width; never squeezed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

}  // namespace qm
