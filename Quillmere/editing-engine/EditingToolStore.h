#pragma once
// Keeps the editing-tool layout as compact JSON bytes under "Quillmere.editingToolLayout.v1"
// in the run's user defaults.
#include "editing-engine/EditingToolLayout.h"
#include "platform/UserDefaults.h"

namespace qm {

class EditingToolStore {
public:
    static constexpr const char* layoutKey = "Quillmere.editingToolLayout.v1";

    explicit EditingToolStore(UserDefaults& defaults) : m_defaults(defaults) {}

    // The stored layout, repaired and saved back (always, so the stored bytes are those of
    // the layout in use); the standard layout, unsaved, when nothing decodable is stored,
    // and then the stored value stays as it was. Never fails.
    EditingToolLayout loadLayout();
    // Replaces the stored layout; reports nothing.
    void saveLayout(const EditingToolLayout& layout);

private:
    UserDefaults& m_defaults;
};

}  // namespace qm
