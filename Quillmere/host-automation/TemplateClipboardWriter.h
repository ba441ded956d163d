#pragma once
// Writes a text and its stored pasteboard items to the pasteboard. A value holding one
// operation, so the model and tests can pass in whichever writer they need.
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <functional>
#include <vector>

namespace qm {

struct TemplateClipboardWriter {
    struct Result {
        bool copied = false;
        bool previousClipboardRestored = false;   // meaningful when not copied
        static Result success() { return {true, false}; }
        static Result failed(bool restored) { return {false, restored}; }
        bool operator==(const Result&) const = default;
    };
    // With no items the text is written as a plain string item.
    std::function<Result(const QString& text, const std::vector<StoredPasteboardItem>& items)> writeValue;
};

}  // namespace qm
