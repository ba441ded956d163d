/*
 * Checks the mapping from AT-SPI roles to AX roles and subroles by running `axRoleFor` over a list
 * of cases and comparing both strings it returns. Several roles appear more than once with
 * different states, because the states and not the role alone decide the result. The test starts
 * no host and asks for no desktop, as only constants and plain values go in.
 */
#include "platform/linux/AtspiRoleMap.h"
#include <atspi/atspi-constants.h>
#include <gtest/gtest.h>

using namespace qm;

TEST(AtspiRoleMap, MapsRolesTheHostAutomationCompares) {
    struct Row {
        AtspiRole role;
        AtspiRoleStates states;
        const char* axRole;
        const char* axSubrole;
    };
    // States left out of a row keep their defaults. The multi-line state splits ATSPI_ROLE_TEXT
    // into AXTextArea and AXTextField, but an ATSPI_ROLE_ENTRY with it stays AXTextField.
    const Row rows[] = {
        {ATSPI_ROLE_TEXT, {.multiLine = true}, "AXTextArea", ""},
        {ATSPI_ROLE_TEXT, {}, "AXTextField", ""},
        // A document with text of its own: editable, not marked multi-line, and never a
        // one-line field. Writer's has no text, only paragraphs: a group around them.
        {ATSPI_ROLE_DOCUMENT_TEXT, {.editable = true, .offersText = true}, "AXTextArea", ""},
        {ATSPI_ROLE_DOCUMENT_TEXT, {.editable = true}, "AXGroup", ""},
        {ATSPI_ROLE_PARAGRAPH, {.multiLine = true, .editable = true}, "AXTextArea", ""},
        {ATSPI_ROLE_PARAGRAPH, {}, "AXStaticText", ""},
        {ATSPI_ROLE_ENTRY, {.multiLine = true}, "AXTextField", ""},
        {ATSPI_ROLE_PASSWORD_TEXT, {}, "AXTextField", "AXSecureTextField"},
        {ATSPI_ROLE_PUSH_BUTTON, {}, "AXButton", ""},
        {ATSPI_ROLE_PUSH_BUTTON, {.hasPopup = true}, "AXPopUpButton", ""},
        {ATSPI_ROLE_COMBO_BOX, {}, "AXPopUpButton", ""},
        {ATSPI_ROLE_COMBO_BOX, {.editable = true}, "AXComboBox", ""},
        {ATSPI_ROLE_SPIN_BUTTON, {}, "AXIncrementor", ""},
        {ATSPI_ROLE_TOOL_BAR, {}, "AXToolbar", ""},
        {ATSPI_ROLE_FRAME, {}, "AXWindow", "AXStandardWindow"},
        {ATSPI_ROLE_DIALOG, {}, "AXWindow", "AXDialog"},
        {ATSPI_ROLE_PANEL, {}, "AXGroup", ""},
        {ATSPI_ROLE_FILLER, {}, "AXGroup", ""},
        {ATSPI_ROLE_SPLIT_PANE, {}, "AXSplitGroup", ""},
        {ATSPI_ROLE_SCROLL_PANE, {}, "AXScrollArea", ""},
        {ATSPI_ROLE_SCROLL_BAR, {}, "AXScrollBar", ""},
        {ATSPI_ROLE_LABEL, {}, "AXStaticText", ""},
        {ATSPI_ROLE_MENU_BAR, {}, "AXMenuBar", ""},
        {ATSPI_ROLE_POPUP_MENU, {}, "AXMenu", ""},
        {ATSPI_ROLE_APPLICATION, {}, "AXApplication", ""},
        {ATSPI_ROLE_UNKNOWN, {}, "AXUnknown", ""},
    };
    for (const Row& row : rows) {
        const AxRole ax = axRoleFor(row.role, row.states);
        // EXPECT lets the remaining rows run after a mismatch. The number printed names the role,
        // which rows with different states share, so the expected string tells them apart.
        EXPECT_EQ(ax.role, QLatin1String(row.axRole)) << "AT-SPI role " << row.role;
        EXPECT_EQ(ax.subrole, QLatin1String(row.axSubrole)) << "AT-SPI role " << row.role;
    }
}
