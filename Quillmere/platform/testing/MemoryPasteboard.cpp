/*
 * Keeps pasteboard items in memory and moves a counter on each change. Apart from the external
 * calls, the functions here run the test's hook first and look at the content afterwards, so a
 * hook that calls externalWrite changes what that same call sees. Writing appends, so replacing
 * the content takes clearContents before writeItems.
 */
#include "platform/testing/MemoryPasteboard.h"

namespace qm {

void MemoryPasteboard::touch(Access a) const {
    if (onAccess) onAccess(a);
}

int64_t MemoryPasteboard::changeCount() const {
    touch(Access::ChangeCount);
    return m_changeCount;
}

std::vector<PasteboardItem> MemoryPasteboard::items() const {
    touch(Access::Items);
    if (unreadableTypes.isEmpty()) return m_items;
    std::vector<PasteboardItem> out;
    for (const auto& item : m_items) {
        PasteboardItem readable;
        for (const auto& [type, bytes] : item)
            if (!unreadableTypes.contains(type)) readable[type] = bytes;
        // An item with no readable type stays as an empty entry, so count and order still match
        // m_items.
        out.push_back(std::move(readable));
    }
    return out;
}

std::optional<std::vector<PasteboardItem>> MemoryPasteboard::completeItems() const {
    touch(Access::Items);
    for (const auto& item : m_items)
        for (const auto& type : unreadableTypes)
            if (item.contains(type)) return std::nullopt;
    return m_items;
}

int64_t MemoryPasteboard::clearContents() {
    touch(Access::Clear);
    m_items.clear();
    ++clears;
    // Clearing counts as a change of its own: from 4 it returns 5, and a following write returns
    // 6.
    return ++m_changeCount;
}

std::optional<int64_t> MemoryPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    touch(Access::Write);
    // Checked in full before anything is stored, so one refused or unnamed type leaves content,
    // log and count untouched.
    for (const auto& item : items)
        for (const auto& [type, bytes] : item)
            if (type.isEmpty() || refusedTypes.contains(type)) return std::nullopt;
    writes.push_back(items);
    if (items.empty()) return m_changeCount;  // nothing written, nothing changed
    m_items.insert(m_items.end(), items.begin(), items.end());
    return ++m_changeCount;
}

std::vector<PasteboardItem> MemoryPasteboard::externalRead() {
    ++m_reads;
    return m_items;
}

void MemoryPasteboard::externalWrite(std::vector<PasteboardItem> items) {
    m_items = std::move(items);
    ++m_changeCount;
}

}  // namespace qm
