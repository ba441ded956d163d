/*
 * Lays out one content widget with equal margins and paints the rounded surface and its outline
 * beneath it. The colours are resolved against the widget's palette at each paint.
 */
#include "suite-ui/VantorCard.h"

#include "suite-ui/VantorStyleTokens.h"
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

VantorCard::VantorCard(double padding, QWidget* content, QWidget* parent)
    : QFrame(parent), m_padding(padding), m_content(content) {
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    // Layout margins are whole pixels: a padding of 12.5 gives margins of 13, while padding()
    // still reports 12.5.
    const int p = int(std::round(padding));
    layout->setContentsMargins(p, p, p, p);
    layout->addWidget(content);
}

void VantorCard::paintEvent(QPaintEvent*) {
    const auto& tokens = VantorStyleTokens::shared();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the shape's edge, so the shape is inset by half the line.
    const QRectF shape = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(shape, VantorStyleTokens::cardRadius, VantorStyleTokens::cardRadius);
    // Filled first, because the stroke's inner half lies over the filled area and would otherwise
    // be covered.
    p.fillPath(path, tokens.surface.resolve(palette()));
    p.strokePath(path, QPen(tokens.separator.resolve(palette()), 0.5));
}
