/*
 * Stacks a wrapping title label and, when one is given, a wrapping subtitle label in a vertical
 * layout with no outer margins, then names the whole widget for assistive technology from both
 * texts.
 */
#include "suite-ui/VantorSectionHeader.h"

#include "suite-ui/VantorAccessibility.h"
#include "suite-ui/VantorTextStyle.h"
#include <QVBoxLayout>

VantorSectionHeader::VantorSectionHeader(const QString& title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = new VantorLabel(title, VantorText::systemFont(24, QFont::Bold), VantorLabel::Tone::primary,
                              VantorLabel::Lines::wrap, this);
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = new VantorLabel(*subtitle, VantorText::font(VantorTextStyle::callout), VantorLabel::Tone::secondary,
                                     VantorLabel::Lines::wrap, this);
        // An empty subtitle still keeps its line.
        m_subtitle->setMinimumHeight(m_subtitle->fontMetrics().height());
        layout->addWidget(m_subtitle);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    VantorAccessibility::markHeading(this);
    // With the title "Today" and the subtitle "Morning" the name is "Today, Morning". An empty
    // subtitle leaves the title alone, so no trailing comma is read out.
    setAccessibleName(subtitle && !subtitle->isEmpty() ? title + QStringLiteral(", ") + *subtitle : title);
}
