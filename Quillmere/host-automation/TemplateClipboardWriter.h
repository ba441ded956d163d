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
    struct Result {
        enum class Kind { failed, copied };
        static Result failed(bool previousClipboardRestored) { return {Kind::failed, previousClipboardRestored}; }
        static Result copied() { return {Kind::copied, false}; }

        Kind kind = Kind::failed;
        bool previousClipboardRestored = false;   // failed only

        bool operator==(const Result& o) const {
            return kind == o.kind && (kind == Kind::copied || previousClipboardRestored == o.previousClipboardRestored);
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
