/*
 * Maps a liturgical colour to a name, a fill and a text colour, and paints these as a capsule. The
 * badge stores only the colour and its place and looks the style up again for each measurement and
 * each paint, so it follows the current palette. Size hint and painting both use the font set in
 * the constructor, which keeps the text within its padding.
 */
#include "app/ui/shell/header/LiturgicalColorBadge.h"

#include "app/ui/components/QMDesign.h"
#include <QPainter>
#include <QPainterPath>

namespace qm {

LiturgicalColorStyle liturgicalColorStyle(CCLiturgicalColor color, const QPalette& palette) {
    switch (color) {
    case CCLiturgicalColor::white: return {QStringLiteral("흰색"), QColor(Qt::white), QColor(Qt::black)};
    case CCLiturgicalColor::green: return {QStringLiteral("녹색"), QMDesign::withAlpha(QColor(0x34, 0xC7, 0x59), 0.75), {}};
    case CCLiturgicalColor::purple: return {QStringLiteral("보라색"), QMDesign::withAlpha(QColor(0xAF, 0x52, 0xDE), 0.75), {}};
    case CCLiturgicalColor::red: return {QStringLiteral("적색"), QMDesign::withAlpha(QColor(0xFF, 0x3B, 0x30), 0.75), {}};
    case CCLiturgicalColor::black: return {QStringLiteral("검정색"), QMDesign::withAlpha(QColor(Qt::black), 0.8), QColor(Qt::white)};
    case CCLiturgicalColor::notProvided:
        return {QStringLiteral("미제공"), QMDesign::withAlpha(QMDesign::secondary(palette), 0.12), {}};
    }
    // Reached only by a value outside the listed cases: the name is empty and both colours are
    // invalid.
    return {};
}

LiturgicalColorBadge::LiturgicalColorBadge(CCLiturgicalColor color, Place place, QWidget* parent)
    : QWidget(parent), m_color(color), m_place(place) {
    setObjectName(QStringLiteral("scrivel.header.colorBadge"));
    setFont(place == Place::header ? QMDesign::systemFont(10, QFont::DemiBold) : QMDesign::font(QMDesign::TextStyle::caption));
    setAccessibleName(liturgicalColorStyle(color, palette()).text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LiturgicalColorBadge::sizeHint() const {
    const QFontMetrics fm(font());
    // Padding on each side. A text 20 wide and 12 high gives 34 by 16 in the header and 32 by 18
    // in the list.
    const int h = m_place == Place::header ? 7 : 6, v = m_place == Place::header ? 2 : 3;
    return QSize(fm.horizontalAdvance(liturgicalColorStyle(m_color, palette()).text) + 2 * h, fm.height() + 2 * v);
}

void LiturgicalColorBadge::paintEvent(QPaintEvent*) {
    const LiturgicalColorStyle style = liturgicalColorStyle(m_color, palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the outline, 1 wide, lies inside the widget instead of
    // being cut at its edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, style.fill);
    if (outlined()) p.strokePath(capsule, QPen(QMDesign::withAlpha(QMDesign::secondary(palette()), 0.45), 1));
    p.setPen(style.textColor.isValid() ? style.textColor : palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, style.text);
}

}  // namespace qm
