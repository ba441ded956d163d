/*
 * Builds the placeholder once, in the constructor, as a single column: equal stretches above and
 * below keep the symbol, title and detail together in the vertical middle. The symbol's accent
 * colour is resolved from the palette at that moment.
 */
#include "suite-ui/VantorEmptyState.h"

#include "suite-ui/VantorAccessibility.h"
#include "suite-ui/VantorStyleTokens.h"
#include "suite-ui/VantorSymbols.h"
#include "suite-ui/VantorTextStyle.h"
#include <QVBoxLayout>

VantorEmptyState::VantorEmptyState(const QString& title, const QString& detail, const QString& systemImage, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(VantorSymbols::label(systemImage, 30, VantorStyleTokens::shared().accent.resolve(palette()), this), 0,
                      Qt::AlignHCenter);
    auto* titleLabel = new VantorLabel(title, VantorText::font(VantorTextStyle::title3, QFont::DemiBold),
                                       VantorLabel::Tone::primary, VantorLabel::Lines::wrap, this);
    titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(titleLabel, 0, Qt::AlignHCenter);
    m_detail = new VantorLabel(detail, VantorText::font(VantorTextStyle::callout), VantorLabel::Tone::secondary,
                               VantorLabel::Lines::wrap, this);
    m_detail->setAlignment(Qt::AlignHCenter);
    // A wrapping label centred in a column gets no width of its own: its natural width, at
    // most 380, within which it wraps.
    const int width = std::min(detailMaxWidth, m_detail->fontMetrics().horizontalAdvance(detail) + 4);
    // A detail measuring 200 gets 204 and stays on one line; one measuring 500 is held to 380 and
    // wraps.
    m_detail->setFixedWidth(width);
    // The wrapped height depends on the width, so it is taken for the width just fixed; as a
    // minimum it keeps the layout from squeezing out the later lines.
    m_detail->setMinimumHeight(m_detail->heightForWidth(width));
    layout->addWidget(m_detail, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    VantorAccessibility::combine(this, QAccessible::StaticText);
    setAccessibleName(title + QStringLiteral(". ") + detail);
}
