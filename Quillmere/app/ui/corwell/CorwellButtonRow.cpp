/*
 * Places two groups of buttons side by side and puts the second under the first when the width
 * runs short. A resize passes the new width to arrange, which compares it with the groups' size
 * hints and turns the direction of a single box layout, so the groups and their buttons stay in
 * place.
 */
#include "app/ui/corwell/CorwellButtonRow.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace qm {

namespace {

QWidget* corwellButtonGroup(const std::vector<QWidget*>& buttons, int spacing) {
    auto* group = new QWidget;
    auto* h = new QHBoxLayout(group);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* b : buttons) h->addWidget(b);
    h->addStretch(1);
    return group;
}

}  // namespace

CorwellButtonRow::CorwellButtonRow(const std::vector<QWidget*>& first, const std::vector<QWidget*>& second, int spacing,
                                   QWidget* parent)
    : QWidget(parent), m_first(corwellButtonGroup(first, spacing)), m_second(corwellButtonGroup(second, spacing)) {
    m_outer = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(spacing);
    m_outer->addWidget(m_first);
    m_outer->addWidget(m_second);
    m_outer->addStretch(1);
    m_second->setVisible(!second.empty());
}

bool CorwellButtonRow::isStacked() const { return m_outer->direction() == QBoxLayout::TopToBottom; }

void CorwellButtonRow::arrange(int width) {
    int needed = m_first->sizeHint().width();
    // A hidden second group counts neither its width nor the gap. With hints of 100 and 150 and
    // spacing 10 the row needs 260: a width of 260 keeps one row, 259 stacks.
    if (m_second->isVisibleTo(this)) needed += m_outer->spacing() + m_second->sizeHint().width();
    const auto direction = width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_outer->direction() != direction) m_outer->setDirection(direction);
}

void CorwellButtonRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

}  // namespace qm
