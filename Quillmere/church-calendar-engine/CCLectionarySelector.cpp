/*
 * Searches the day's bundles for a slot of the wanted kind and reports how far it got: no slot, a
 * slot without a usable range, or a full selection.
 */
#include "CCLectionarySelector.h"

namespace CCLectionarySelector {

namespace {
// The pointer refers into the bundle's own list, so it holds only while that list is unchanged.
const CCReadingSlot* slotOfKind(const CCReadingBundle& bundle, CCReadingKind kind) {
    for (const auto& slot : bundle.readings)
        if (slot.kind == kind) return &slot;
    return nullptr;
}
}  // namespace

CCSelectedReading select(const QList<CCReadingBundle>& bundles, CCReadingKind kind) {
    CCSelectedReading out;
    out.kind = kind;
    out.status = CCReadingSelectionStatus::kindMissing;
    const CCReadingBundle* chosen = nullptr;
    // Two passes over one list: a plain bundle listed first loses to a dedicated one behind it,
    // but only if the dedicated one has this kind.
    for (bool dedicated : {true, false}) {
        for (const auto& bundle : bundles) {
            if (bundle.isDedicated == dedicated && slotOfKind(bundle, kind)) {
                chosen = &bundle;
                break;
            }
        }
        if (chosen) break;
    }
    if (!chosen) return out;

    const CCReadingSlot& slot = *slotOfKind(*chosen, kind);
    out.bundleID = chosen->id;
    out.bundleName = chosen->name;
    out.originalNotation = slot.originalNotation;
    // From here on, names and notation are filled in even if no range follows.
    out.status = CCReadingSelectionStatus::referenceUnavailable;
    if (slot.alternatives.isEmpty()) return out;
    const CCReadingAlternative& first = slot.alternatives.first();
    out.selectedAlternativeNotation = first.originalNotation;
    out.notices = first.notices;
    if (!first.ranges.isEmpty()) {
        out.status = CCReadingSelectionStatus::selected;
        out.ranges = first.ranges;
    }
    return out;
}

}  // namespace CCLectionarySelector
