#pragma once
// AT-SPI roles to the accessibility vocabulary the host automation compares against
// ("AXTextArea", "AXButton", "AXToolbar", …). The few states that decide between two
// roles (multi-line text, an editable combo box, a push button with a pop-up) come along,
// and for a document whether it offers text of its own.
#include <QString>

namespace qm {

struct AxRole {
    QString role;     // e.g. "AXTextArea"; "AXUnknown" for roles with no counterpart
    QString subrole;  // e.g. "AXStandardWindow"; empty when none applies
};

struct AtspiRoleStates {
    bool multiLine = false;
    bool editable = false;
    bool hasPopup = false;
    bool offersText = false;  // the Text interface; asked only for a document
};

// `atspiRole` is an AtspiRole value (atspi-constants.h).
AxRole axRoleFor(int atspiRole, const AtspiRoleStates& states = {});

}  // namespace qm
