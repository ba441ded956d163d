#pragma once
#include "platform/Pasteboard.h"
#include <functional>
#include <vector>

namespace qm {

// In memory, with a hook called on every access so a test can act "at that moment",
// e.g. simulate the user copying something between two steps.
class MemoryPasteboard final : public Pasteboard {
public:
    enum class Access { ChangeCount,
                        Items,
                        Clear,
                        Write };

    int64_t changeCount() const override;
    std::vector<PasteboardItem> items() const override;
    std::optional<std::vector<PasteboardItem>> completeItems() const override;
    int64_t clearContents() override;
    std::optional<int64_t> writeItems(const std::vector<PasteboardItem>& items) override;
    bool isEmpty() const override { return m_items.empty(); }

    // Another application writes: replaces the content and moves the change count, without the hook.
    void externalWrite(std::vector<PasteboardItem> items);
    // Another application lets go of the pasteboard: empty, the change count moved.
    void externalClear() { externalWrite({}); }
    // Another application reads the content, as a paste does; counted in readsByOthers()
    // while tracksReads is set (otherwise the pasteboard cannot tell, as by default).
    std::vector<PasteboardItem> externalRead();
    std::optional<int64_t> readsByOthers() const override { return tracksReads ? std::optional(m_reads) : std::nullopt; }
    bool tracksReads = false;
    // Types the pasteboard refuses to take (a write containing one fails as a whole).
    QStringList refusedTypes;
    // Types that are offered but give no data when read (items() leaves them out).
    QStringList unreadableTypes;
    std::function<void(Access)> onAccess;
    // Every successful write of the program, in order.
    std::vector<std::vector<PasteboardItem>> writes;
    int clears = 0;

private:
    void touch(Access a) const;
    std::vector<PasteboardItem> m_items;
    int64_t m_changeCount = 0;
    int64_t m_reads = 0;
};

}  // namespace qm
