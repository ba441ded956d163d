#pragma once
// Accessibility roles Qt widgets do not take on their own: a heading, and a container read
// as one element (its children are not published) with the name it is given.
#include <QAccessible>

class QWidget;

namespace VantorAccessibility {
// Publishes the widget with this role and no children; its name is its accessible name.
void combine(QWidget* widget, QAccessible::Role role = QAccessible::Grouping);
void markHeading(QWidget* widget);
}  // namespace VantorAccessibility
