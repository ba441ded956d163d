#pragma once
// The document side of the citation bridge: captures an insertion point under a token,
// re-checks it, forgets it, and writes a payload there once.
#include "doctrine/DoctrineCitationPayload.h"
#include "foundation/Async.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelWriteResult.h"

#include <QUuid>

namespace qm {

struct DoctrineCitationHostContext {
    QUuid token;  // meaningful only to the document host that issued it
    QString documentSummary;
    QString selectionSummary;
    DocumentTextRange replacementRange;  // length 0: an insertion at the caret
    bool isEditable = false;

    bool operator==(const DoctrineCitationHostContext&) const = default;
};

struct DoctrineCitationPreview {
    QUuid id;
    DoctrineCitationPayload payload;
    DoctrineCitationHostContext context;
};

class DoctrineCitationHost {
public:
    virtual ~DoctrineCitationHost() = default;
    virtual Task<DoctrineCitationHostContext> captureContext(CancellationToken task) = 0;
    // False for an unknown token; throws when the check itself failed.
    virtual Task<bool> revalidate(DoctrineCitationHostContext context, CancellationToken task) = 0;
    // Unknown tokens are ignored.
    virtual void discard(const DoctrineCitationHostContext& context) = 0;
    // Never throws; uses the token up.
    virtual Task<ScrivelWriteResult> applyRevalidating(DoctrineCitationPayload payload,
                                                       DoctrineCitationHostContext expected, CancellationToken task) = 0;
};

}  // namespace qm
