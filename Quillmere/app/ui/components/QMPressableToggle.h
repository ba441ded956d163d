#pragma once
// Buttons that show a selection (checkable) but act when clicked: a section of the window, a
// material tab, a folder chip. Assistive technologies press or toggle them through AT-SPI;
// both must do what a click does, or the button would show the new state while nothing else
// changes.
class QAbstractButton;

namespace qm::QMDesign {

// Call right after creating the button, before it is shown.
void pressActsAsClick(QAbstractButton* button);

// Every check box and radio button: its toggle action clicks it (their clicked signals carry
// the user's choice). Called once at start-up, after the QApplication is made.
void checkBoxesActAsClicks();

}  // namespace qm::QMDesign
