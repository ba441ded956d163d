#pragma once
// The application model's injectable clipboard writer: a text, or stored pasteboard
// items, written with ClipboardWriteSafety's full copy and rollback.
#include "host-automation/StoredPasteboardItem.h"

#include <QString>
#include <functional>
#include <vector>

namespace qm {

class Pasteboard;

struct TemplateClipboardWriter {
    // Failed (with whether the user's previous content is known to be in place) or copied.
    struct Result {
        bool copied = false;
        bool previousClipboardRestored = false;  // meaningful when not copied
        static Result success() { return {true, false}; }
        static Result failed(bool restored) { return {false, restored}; }

        bool operator==(const Result& o) const {
            return copied == o.copied && (copied || previousClipboardRestored == o.previousClipboardRestored);
        }
    };

    using WriteFunction = std::function<Result(const QString& text, const std::vector<StoredPasteboardItem>& items)>;
    WriteFunction writeValue;

    // Stored items win; the text is written as plain text only when there are none.
    Result operator()(const QString& text, const std::vector<StoredPasteboardItem>& items) const {
        return writeValue(text, items);
    }

    // Bound to this pasteboard, which must outlive the writer.
    static TemplateClipboardWriter pasteboard(Pasteboard& pasteboard);
    // Bound to the system clipboard; made on first use and shared (main thread).
    static const TemplateClipboardWriter& system();
};

}  // namespace qm
