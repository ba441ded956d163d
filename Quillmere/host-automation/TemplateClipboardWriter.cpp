/*
 * Builds clipboard writers that prepare the content first and then install it on one bound
 * pasteboard, reporting success or whether the previous content was restored.
 */
#include "host-automation/TemplateClipboardWriter.h"

#include "host-automation/ClipboardWriteSafety.h"
#include "platform/Pasteboard.h"

namespace qm {

TemplateClipboardWriter TemplateClipboardWriter::pasteboard(Pasteboard& board) {
    Pasteboard* bound = &board;
    return {[bound](const QString& text, const std::vector<StoredPasteboardItem>& items) {
        // The plain text is wrapped in an optional so that both branches have the type
        // installPrepared is given.
        const auto prepared = items.empty()
                                  ? std::optional(std::vector<PasteboardItem>{ClipboardWriteSafety::plainTextItem(text)})
                                  : ClipboardWriteSafety::preparedItems(items);
        const auto result = ClipboardWriteSafety::installPrepared(prepared, *bound);
        return result.isWritten() ? Result::success() : Result::failed(result.previousClipboardRestored);
    }};
}

const TemplateClipboardWriter& TemplateClipboardWriter::system() {
    // Declared before the writer that points to it, so it is constructed first and destroyed last.
    static const std::unique_ptr<Pasteboard> general = makeQtPasteboard();
    static const TemplateClipboardWriter writer = pasteboard(*general);
    return writer;
}

}  // namespace qm
