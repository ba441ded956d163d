/*
 * Loads the tool layout from the user defaults, falling back to the standard one when nothing
 * usable is stored, and repairs a loaded layout before writing it back and returning it.
 */
#include "editing-engine/EditingToolStore.h"

namespace qm {

EditingToolLayout EditingToolStore::loadLayout() {
    const auto bytes = m_defaults.dataValue(QLatin1String(layoutKey));
    // Until a layout is saved, each call returns folders with new ids.
    if (!bytes) return EditingToolLayout::standard();
    EditingToolLayout layout;
    try {
        layout = decodeEditingToolLayout(*bytes);
    } catch (const json::JsonDecodeError&) {
        return EditingToolLayout::standard();
    }
    layout.repair();
    saveLayout(layout);
    return layout;
}

void EditingToolStore::saveLayout(const EditingToolLayout& layout) {
    m_defaults.set(QLatin1String(layoutKey), PlistValue::data(encodeEditingToolLayout(layout)));
}

}  // namespace qm
