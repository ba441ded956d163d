#pragma once
// A hymn score picture pasted at the host's insertion point at the fixed display width,
// under pasteboard custody. A bad picture fails before the pasteboard is touched.
#include "foundation/Async.h"
#include "host-automation/ScrivelWriteResult.h"

#include <QString>

namespace qm {

class ScrivelAutomation;

// Throws AutomationFailure, HymnImagePasteboardPayload::PayloadError, files::FileError,
// OperationCancelled, or the paste dispatch's error.
Task<ScrivelWriteResult> applyImageThrowing(ScrivelAutomation& automation, QString path, CancellationToken task = {});

}  // namespace qm
