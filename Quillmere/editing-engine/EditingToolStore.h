#pragma once
// Persists the editing-tool layout under "Quillmere.editingToolLayout.v1".
#include "editing-engine/EditingToolLayout.h"
#include "platform/UserDefaults.h"

namespace qm {

class EditingToolStore {
public:
    static constexpr const char* layoutKey = "Quillmere.editingToolLayout.v1";

    explicit EditingToolStore(UserDefaults& defaults) : m_defaults(defaults) {}

    // The stored layout, or the standard layout when nothing usable is stored. Never fails.
    // Decoding and repairing a stored layout come with the tool catalogue; until then
    // the standard layout is used and the stored value is left untouched.
    EditingToolLayout loadLayout() const;

private:
    UserDefaults& m_defaults;
};

}  // namespace qm
