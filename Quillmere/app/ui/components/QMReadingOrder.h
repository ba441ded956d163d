#pragma once
// Keyboard focus in reading order. Qt's Tab chain follows the order widgets were made in, so a
// row made later (a new folder, a card handed to another row) lands after everything made
// before it. Here the order is the layouts' own: each container's items as its layout places
// them (top to bottom, left to right), children outside a layout after them.
#include <QList>

class QWidget;

namespace qm::QMDesign {

// The widgets of `window` that Tab stops at (visible, enabled, taking Tab focus), in order.
QList<QWidget*> readingOrder(QWidget* window);

// Moves the focus to the next (or previous) stop after the focus widget, wrapping around;
// false when the window has no stop.
bool moveFocusInReadingOrder(QWidget* window, bool next);

}  // namespace qm::QMDesign
