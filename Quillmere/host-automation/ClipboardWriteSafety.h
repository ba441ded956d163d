#pragma once
// Writing prepared content to the user's pasteboard for a manual paste, so that a failed
// write never leaves the user with an empty or half-written pasteboard: the current items
// are copied in full first (no write without a full copy), and rolled back on failure.
#include "host-automation/StoredPasteboardItem.h"
#include "platform/Pasteboard.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

struct ClipboardWriteSafetyResult {
    enum class Kind { written,
                      failed };

    static ClipboardWriteSafetyResult written(int64_t changeCount) { return {Kind::written, changeCount, true}; }
    static ClipboardWriteSafetyResult failed(bool previousClipboardRestored) {
        return {Kind::failed, 0, previousClipboardRestored};
    }

    Kind kind = Kind::failed;
    int64_t changeCount = 0;                 // after the write (written only)
    bool previousClipboardRestored = false;  // the user's content is known to be in place (failed only)

    bool isWritten() const { return kind == Kind::written; }
    bool operator==(const ClipboardWriteSafetyResult&) const = default;
};

class ClipboardWriteSafety {
public:
    ClipboardWriteSafety() = delete;

    // A full copy of the current items, or nullopt when some offered type cannot be read.
    static std::optional<std::vector<PasteboardItem>> capturedItems(const Pasteboard& pasteboard);
    // One item per stored item; nullopt when some type cannot be set.
    static std::optional<std::vector<PasteboardItem>> preparedItems(const std::vector<StoredPasteboardItem>& items);
    // Writes the prepared items with rollback; an absent list writes nothing.
    static ClipboardWriteSafetyResult installPrepared(const std::optional<std::vector<PasteboardItem>>& prepared,
                                                      Pasteboard& pasteboard);
    // The text as the one plain-text item.
    static ClipboardWriteSafetyResult copyString(const QString& text, Pasteboard& pasteboard);

    // One prepared item, or nullopt when a type identifier cannot be set.
    static std::optional<PasteboardItem> preparedItem(const StoredPasteboardItem& item);
    static PasteboardItem plainTextItem(const QString& text);
};

}  // namespace qm
