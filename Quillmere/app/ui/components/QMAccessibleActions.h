#pragma once
// What assistive technologies (a screen reader, switch access over AT-SPI) need beyond Qt's own
// interfaces: a widget that acts when pressed, a ⋮ button whose press opens its menu, and
// pop-up windows listed among the application's windows while they are open.
#include <functional>

class QToolButton;
class QWidget;

namespace qm::QMDesign {

// Publishes the widget as one button (its children unpublished, its accessible name read)
// whose press action runs `press`, as a click or a key does.
void pressCalls(QWidget* widget, std::function<void()> press);

// A button that opens its menu when pressed: its press and show-menu actions open the menu
// (later, from the event loop, so the caller's request returns while the menu is open).
void menuOpensOnPress(QToolButton* button);

// Lists open pop-ups (menus, pop-over frames) among the application's windows, where Qt
// leaves them out, and names a pop-up without a name after what opened it (a menu after its
// button, a combo box's list after the combo box). Called once at start-up; later calls do
// nothing.
void publishOpenPopups();

// Keeps unnamed scrolling containers out of the Tab order: Tab goes to the controls inside
// them (and scrolls them into view), never to a stop without a name. A container given an
// accessible name keeps its focus (a list read with the arrow keys).
void keepUnnamedScrollAreasOutOfTabOrder();

// Publishes every scrolling area (a scroll area, a text box's frame) with its viewport, its
// shown scroll bars and its corner as its children, as Qt does, but answers a request for a
// child that is no longer there with none: Qt 6.4 reads past the end of its list then (a
// scroll bar hidden between a screen reader's count and its request) and the program ends.
// Called once at start-up, before the first scrolling area is published; later calls do
// nothing.
void boundScrollAreaChildren();

// Gives every combo box that has an accessible name a hidden label of that name (its buddy):
// Qt on Linux names a combo box by its current entry and tells its label through that relation.
void labelNamedComboBoxes();

}  // namespace qm::QMDesign
