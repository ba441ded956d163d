#pragma once
// The user's arrangement of the editing tools into folders.
#include "editing-engine/EditingToolFolder.h"
#include <vector>

namespace qm {

struct EditingToolLayout {
    std::vector<EditingToolFolder> folders;

    // The factory layout, with new folder ids on every call.
    static EditingToolLayout standard();
    bool operator==(const EditingToolLayout&) const = default;
};

}  // namespace qm
