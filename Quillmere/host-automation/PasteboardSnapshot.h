#pragma once
// A copy of every item and every type a pasteboard offers, and its way back onto the
// pasteboard. Nothing is filtered or limited: the user's pasteboard is given back whole.
#include "host-automation/StoredPasteboardItem.h"
#include "platform/Pasteboard.h"
#include <optional>
#include <vector>

namespace qm {

struct PasteboardSnapshot {
    std::vector<PasteboardItem> items;

    // Never fails; an empty pasteboard gives no items.
    static PasteboardSnapshot capture(const Pasteboard& pasteboard);
    // Type identifiers are taken as they are, nothing added, dropped or checked.
    static PasteboardSnapshot fromStoredItems(const std::vector<StoredPasteboardItem>& stored);
    std::vector<StoredPasteboardItem> storedItems() const;

    // The items ready to write, or none when any cannot be rebuilt exactly (a type the
    // pasteboard cannot carry). No items gives an empty list, not none.
    std::optional<std::vector<PasteboardItem>> preparedItems() const;

    // Clears the pasteboard and writes these items; true only when they were written. When
    // the write is refused and nobody wrote since the clearing, the fallback is put back
    // (and the answer is still false). Items that cannot be rebuilt leave the pasteboard
    // untouched.
    bool restore(Pasteboard& pasteboard, const PasteboardSnapshot* fallback = nullptr) const;
};

}  // namespace qm
