/*
 * Stacks a heading over a column that starts empty, both inset from the edge of the card
 * background that the base class paints.
 */
#include "app/ui/components/QMGroupBox.h"

#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

QMGroupBox::QMGroupBox(const QString& label, QWidget* parent) : QMCard(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(14);
    m_label = new QLabel(label, this);
    // QLabel's default would detect markup in the label and render it as rich text.
    m_label->setTextFormat(Qt::PlainText);
    // With no weight passed, headline gives 13 points in DemiBold.
    m_label->setFont(QMDesign::font(QMDesign::TextStyle::headline));
    outer->addWidget(m_label, 0, Qt::AlignLeft);
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addLayout(m_content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

}  // namespace qm
