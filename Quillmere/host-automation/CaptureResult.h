#pragma once
// A selection read from the host: its text, how it was read, the copied items, its range,
// and at most one token for writing back (a tracked document or a reviewed selection).
#include "host-automation/DocumentTextRange.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

struct CaptureResult {
    QString text;
    QString method;                                                    // the status line of the path taken
    std::optional<std::vector<StoredPasteboardItem>> pasteboardItems;  // only when copied
    std::optional<DocumentTextRange> selectionRange;
    std::optional<QUuid> documentToken;
    std::optional<QUuid> currentSelectionToken;
};

}  // namespace qm
