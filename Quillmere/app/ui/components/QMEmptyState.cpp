#include "app/ui/components/QMEmptyState.h"

#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include <QVBoxLayout>

namespace qm {

QMEmptyState::QMEmptyState(const QString& title, const QString& icon, const QString& detail, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(QMDesign::symbolLabel(icon, 32, QMDesign::secondary(palette()), this), 0, Qt::AlignHCenter);
    m_title = new QMLabel(title, QMDesign::TextStyle::title3, QMLabel::Tone::primary, this, QFont::DemiBold);
    m_title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    m_detail = new QMLabel(detail, QMDesign::TextStyle::callout, QMLabel::Tone::secondary, this);
    m_detail->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignHCenter);
    // A wrapping label centred in a column gets no width of its own: give it its natural
    // width, at most 380, and let it wrap within that.
    const int width = std::min(detailMaxWidth, m_detail->fontMetrics().horizontalAdvance(detail) + 4);
    m_detail->setFixedWidth(width);
    m_detail->setMinimumHeight(m_detail->heightForWidth(width));
    layout->addWidget(m_detail, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    setAccessibleName(title + QStringLiteral(". ") + detail);
}

}  // namespace qm
