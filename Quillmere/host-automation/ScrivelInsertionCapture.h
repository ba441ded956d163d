#pragma once
// What a driver read at the insertion point, held under a token until the commit.
#include "host-automation/DocumentTextRange.h"
#include <QString>
#include <optional>

namespace qm {

template <class Context> struct ScrivelInsertionCapture {
    Context context;
    std::optional<QString> document;
    // The selection at capture, in UTF-16 units.
    std::optional<DocumentTextRange> range;
    bool isEditable = false;
    // Which document, for the preview.
    QString documentSummary;
    // What the insertion will do, for the preview.
    QString selectionSummary;
};

}  // namespace qm
