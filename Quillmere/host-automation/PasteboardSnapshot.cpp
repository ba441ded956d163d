/*
 * Copies pasteboard items into a snapshot, converts them to and from their stored form, and writes
 * them back. Restoring prepares the items first, then clears, then writes, and uses the change
 * count to tell whether the fallback may still go on.
 */
#include "host-automation/PasteboardSnapshot.h"

namespace qm {

PasteboardSnapshot PasteboardSnapshot::capture(const Pasteboard& pasteboard) {
    return {pasteboard.items()};
}

PasteboardSnapshot PasteboardSnapshot::fromStoredItems(const std::vector<StoredPasteboardItem>& stored) {
    PasteboardSnapshot snapshot;
    for (const auto& item : stored) {
        PasteboardItem out;
        for (const auto& [type, bytes] : item.dataByType) out[type] = bytes;
        snapshot.items.push_back(std::move(out));
    }
    return snapshot;
}

std::vector<StoredPasteboardItem> PasteboardSnapshot::storedItems() const {
    std::vector<StoredPasteboardItem> out;
    for (const auto& item : items) {
        std::map<QString, QByteArray> data;
        for (const auto& [type, bytes] : item) data[type] = bytes;
        out.emplace_back(std::move(data));
    }
    return out;
}

std::optional<std::vector<PasteboardItem>> PasteboardSnapshot::preparedItems() const {
    // One empty type rejects the whole list, rather than that type or its item being dropped from
    // it.
    for (const auto& item : items)
        for (const auto& [type, bytes] : item)
            if (type.isEmpty()) return std::nullopt;
    return items;
}

bool PasteboardSnapshot::restore(Pasteboard& pasteboard, const PasteboardSnapshot* fallback) const {
    const auto prepared = preparedItems();
    if (!prepared) return false;
    // The count right after clearing is the baseline: 41 here and 42 after a refused write means
    // another writer came in.
    const int64_t cleared = pasteboard.clearContents();
    if (pasteboard.writeItems(*prepared)) return true;
    // Someone else wrote after the clearing: their content stays.
    if (!fallback || pasteboard.changeCount() != cleared) return false;
    const auto back = fallback->preparedItems();
    if (!back) return false;
    pasteboard.clearContents();
    pasteboard.writeItems(*back);
    return false;
}

}  // namespace qm
