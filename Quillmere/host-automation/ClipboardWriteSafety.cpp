/*
 * Replaces the pasteboard's content in a way that can be undone. Callers build items with
 * preparedItems or plainTextItem and hand them to installPrepared, which copies the current
 * content, clears, writes, and puts the copy back if the write fails and nobody else has written
 * meanwhile. The result's flag tells the caller whether the user's earlier content is still there.
 */
#include "host-automation/ClipboardWriteSafety.h"

namespace qm {

std::optional<PasteboardItem> ClipboardWriteSafety::preparedItem(const StoredPasteboardItem& item) {
    PasteboardItem out;
    for (const auto& [type, bytes] : item.dataByType) {
        if (type.isEmpty()) return std::nullopt;  // a type without a name cannot be set
        out[type] = bytes;
    }
    return out;
}

PasteboardItem ClipboardWriteSafety::plainTextItem(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // A null QString converts to a null QByteArray, so it is replaced by an empty one that is not
    // null.
    if (bytes.isNull()) bytes = QByteArray("");  // an empty text is still a text
    return {{pasteboard_types::plainText, bytes}};
}

std::optional<std::vector<PasteboardItem>> ClipboardWriteSafety::capturedItems(const Pasteboard& pasteboard) {
    auto current = pasteboard.completeItems();
    if (!current) return std::nullopt;
    std::vector<PasteboardItem> copy;
    copy.reserve(current->size());
    for (const auto& item : *current) {
        PasteboardItem rebuilt;  // same types in the same order
        for (const auto& [type, bytes] : item) {
            // One nameless type rejects the whole copy, because a rollback could not write that
            // item back in full.
            if (type.isEmpty()) return std::nullopt;
            rebuilt[type] = bytes;
        }
        copy.push_back(std::move(rebuilt));
    }
    return copy;
}

std::optional<std::vector<PasteboardItem>> ClipboardWriteSafety::preparedItems(
    const std::vector<StoredPasteboardItem>& items) {
    std::vector<PasteboardItem> out;
    out.reserve(items.size());
    for (const auto& stored : items) {
        auto item = preparedItem(stored);
        // One bad item rejects the list, so a partial selection is never offered for writing.
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

ClipboardWriteSafetyResult ClipboardWriteSafety::installPrepared(
    const std::optional<std::vector<PasteboardItem>>& prepared, Pasteboard& pasteboard) {
    // Must come before clearContents(), after which there is nothing left to copy.
    const auto previous = capturedItems(pasteboard);
    if (!prepared) return ClipboardWriteSafetyResult::failed(true);   // nothing touched
    if (!previous) return ClipboardWriteSafetyResult::failed(false);  // no full copy to restore from

    // The count right after our clear is the reference for noticing another writer below.
    const int64_t cleared = pasteboard.clearContents();
    // For an empty list the clear is already the whole write.
    if (prepared->empty()) return ClipboardWriteSafetyResult::written(pasteboard.changeCount());
    if (auto count = pasteboard.writeItems(*prepared)) return ClipboardWriteSafetyResult::written(*count);

    // Someone else wrote since our clear: their content stays.
    if (pasteboard.changeCount() != cleared) return ClipboardWriteSafetyResult::failed(false);
    // Removes whatever the failed write may have left before the old items return.
    pasteboard.clearContents();
    // The pasteboard was empty before, so the clear alone has restored it.
    if (previous->empty()) return ClipboardWriteSafetyResult::failed(true);
    return ClipboardWriteSafetyResult::failed(pasteboard.writeItems(*previous).has_value());
}

ClipboardWriteSafetyResult ClipboardWriteSafety::copyString(const QString& text, Pasteboard& pasteboard) {
    return installPrepared(std::vector<PasteboardItem>{plainTextItem(text)}, pasteboard);
}

}  // namespace qm
