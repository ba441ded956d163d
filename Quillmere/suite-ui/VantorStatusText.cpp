/*
 * Lays out an icon and a wrapping message in one row and paints a faint rounded background behind
 * them. The kind picks both the symbol and the colour: the constructor uses them for the icon, and
 * painting looks the colour up again, so the background follows the palette in force at that
 * moment. The message also serves as the widget's accessible name.
 */
#include "suite-ui/VantorStatusText.h"

#include "suite-ui/VantorStyleTokens.h"
#include "suite-ui/VantorSymbols.h"
#include "suite-ui/VantorTextStyle.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

QString VantorStatusText::iconName(Kind kind) {
    switch (kind) {
    case Kind::progress: return QStringLiteral("clock");
    case Kind::error: return QStringLiteral("exclamationmark.triangle.fill");
    case Kind::info: return QStringLiteral("info.circle");
    }
    return {};
}

QColor VantorStatusText::kindColor(Kind kind, const QPalette& palette) {
    switch (kind) {
    case Kind::progress: return QColor(0xFF, 0x95, 0x00);  // orange
    case Kind::error: return QColor(0xFF, 0x3B, 0x30);     // red
    case Kind::info: return VantorStyleTokens::secondary(palette);
    }
    return {};
}

VantorStatusText::VantorStatusText(const QString& message, Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    row->addWidget(VantorSymbols::label(iconName(kind), 16, kindColor(kind, palette()), this), 0, Qt::AlignVCenter);
    auto* text = new VantorLabel(message, VantorText::font(VantorTextStyle::callout), VantorLabel::Tone::secondary,
                                 VantorLabel::Lines::wrap, this);
    row->addWidget(text, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(message);
}

void VantorStatusText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 9, 9);
    QColor fill = kindColor(m_kind, palette());
    // Scales the colour's own alpha instead of replacing it. Orange and red are opaque and end at
    // 0.09; the info colour already has alpha 0.55 and ends near 0.05.
    fill.setAlphaF(fill.alphaF() * 0.09f);
    p.fillPath(path, fill);
}
