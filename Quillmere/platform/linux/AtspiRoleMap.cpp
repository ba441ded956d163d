#include "platform/linux/AtspiRoleMap.h"
#include <atspi/atspi-constants.h>

namespace qm {

AxRole axRoleFor(int atspiRole, const AtspiRoleStates& s) {
    auto r = [](const char* role, const char* subrole = "") {
        return AxRole{QString::fromLatin1(role), QString::fromLatin1(subrole)};
    };
    switch (static_cast<AtspiRole>(atspiRole)) {
    case ATSPI_ROLE_APPLICATION: return r("AXApplication");
    case ATSPI_ROLE_FRAME: return r("AXWindow", "AXStandardWindow");
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_FILE_CHOOSER:
    case ATSPI_ROLE_COLOR_CHOOSER:
    case ATSPI_ROLE_FONT_CHOOSER: return r("AXWindow", "AXDialog");
    case ATSPI_ROLE_WINDOW: return r("AXWindow", "AXFloatingWindow");

    // Qt and GTK publish both one-line and multi-line editors as "text"; the state tells.
    case ATSPI_ROLE_TEXT: return s.multiLine ? r("AXTextArea") : r("AXTextField");
    // A document is never a one-line field, whatever its states say (Writer's lacks
    // "multi-line"); taking it for one would rule out every paragraph inside it. Writer's
    // offers no text of its own, only its paragraphs: a group, so that the paragraph with
    // the caret is the one editor found below it, not a second one beside an empty area.
    case ATSPI_ROLE_DOCUMENT_TEXT: return s.offersText ? r("AXTextArea") : r("AXGroup");
    case ATSPI_ROLE_ENTRY: return r("AXTextField");
    case ATSPI_ROLE_PASSWORD_TEXT: return r("AXTextField", "AXSecureTextField");
    case ATSPI_ROLE_PARAGRAPH: return s.editable ? r("AXTextArea") : r("AXStaticText");
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_ACCELERATOR_LABEL: return r("AXStaticText");

    case ATSPI_ROLE_PUSH_BUTTON: return s.hasPopup ? r("AXPopUpButton") : r("AXButton");
    case ATSPI_ROLE_TOGGLE_BUTTON: return r("AXCheckBox", "AXToggle");
    case ATSPI_ROLE_CHECK_BOX: return r("AXCheckBox");
    case ATSPI_ROLE_RADIO_BUTTON: return r("AXRadioButton");
    case ATSPI_ROLE_COMBO_BOX: return s.editable ? r("AXComboBox") : r("AXPopUpButton");
    case ATSPI_ROLE_SPIN_BUTTON: return r("AXIncrementor");
    case ATSPI_ROLE_SLIDER: return r("AXSlider");
    case ATSPI_ROLE_PROGRESS_BAR:
    case ATSPI_ROLE_LEVEL_BAR: return r("AXProgressIndicator");
    case ATSPI_ROLE_LINK: return r("AXLink");

    case ATSPI_ROLE_TOOL_BAR: return r("AXToolbar");
    case ATSPI_ROLE_MENU_BAR: return r("AXMenuBar");
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU: return r("AXMenu");
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM: return r("AXMenuItem");

    case ATSPI_ROLE_SPLIT_PANE: return r("AXSplitGroup");
    case ATSPI_ROLE_SEPARATOR: return r("AXSplitter");
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_VIEWPORT: return r("AXScrollArea");
    case ATSPI_ROLE_SCROLL_BAR: return r("AXScrollBar");
    case ATSPI_ROLE_RULER: return r("AXRuler");
    case ATSPI_ROLE_PAGE_TAB_LIST: return r("AXTabGroup");
    case ATSPI_ROLE_PAGE_TAB: return r("AXRadioButton", "AXTabButton");
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX: return r("AXList");
    case ATSPI_ROLE_TABLE: return r("AXTable");
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE: return r("AXOutline");
    case ATSPI_ROLE_TABLE_ROW:
    case ATSPI_ROLE_TREE_ITEM: return r("AXRow");
    case ATSPI_ROLE_TABLE_CELL: return r("AXCell");
    case ATSPI_ROLE_IMAGE:
    case ATSPI_ROLE_ICON: return r("AXImage");
    case ATSPI_ROLE_HEADING: return r("AXHeading");
    case ATSPI_ROLE_TOOL_TIP: return r("AXHelpTag");

    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_INTERNAL_FRAME:
    case ATSPI_ROLE_ROOT_PANE:
    case ATSPI_ROLE_LAYERED_PANE:
    case ATSPI_ROLE_GLASS_PANE:
    case ATSPI_ROLE_OPTION_PANE:
    case ATSPI_ROLE_EMBEDDED:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_PAGE: return r("AXGroup");
    default: return r("AXUnknown");
    }
}

}  // namespace qm
