/*
 * Keeps one checkable button per choice in an exclusive group, which finds them by id. A click
 * travels from the button through the group's idClicked to chosen; setCurrent goes through
 * setChecked, which does not count as a click, so chosen stays silent.
 */
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMSegmentedPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace qm {

QMSegmentedPicker::QMSegmentedPicker(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
    setAccessibleName(accessibleName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &QMSegmentedPicker::chosen);
}

void QMSegmentedPicker::addSegment(const QString& text, int id) {
    auto* b = new QPushButton(text, this);
    QMDesign::pressActsAsClick(b);  // the group acts on clicks
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setAccessibleName(text);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_group->addButton(b, id);
    static_cast<QHBoxLayout*>(layout())->addWidget(b);
}

// An id without a segment leaves the selection as it is.
void QMSegmentedPicker::setCurrent(int id) {
    if (QAbstractButton* b = m_group->button(id)) b->setChecked(true);
}

// Gives -1 while no segment is checked, as before the first setCurrent or click.
int QMSegmentedPicker::current() const { return m_group->checkedId(); }

QAbstractButton* QMSegmentedPicker::segment(int id) const { return m_group->button(id); }

}  // namespace qm
