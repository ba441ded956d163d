#pragma once
// One drop target of the workspace: a card, a folder row, or the empty area of the grid or
// the sidebar. Rebuilt with the screen; its callbacks read the screen's state when called.
#include "editing-tools/EditingDragItem.h"
#include <functional>
#include <optional>

namespace qm {

class EditingDragSession;

struct EditingReorderDropDelegate {
    EditingDragSession* session = nullptr;
    std::optional<EditingDragItem> target;  // none: the empty area of a list
    bool preservesPreview = false;          // the list's container: entering keeps the preview
    std::function<bool()> enabled;
    std::function<bool()> commit;

    bool acceptsDrop() const;
    // The drag entered this target.
    void enter() const;
    // The drop: the commit action, then the end of the drag.
    bool performDrop() const;
};

}  // namespace qm
