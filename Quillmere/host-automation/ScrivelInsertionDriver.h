#pragma once
// The host work behind an insertion transaction, so that its bookkeeping, limits and the
// order of its checks do not depend on the host. Failures are thrown.
#include "foundation/Async.h"
#include "host-automation/ScrivelInsertionCapture.h"
#include "host-automation/ScrivelInstalledClipboard.h"
#include "host-automation/StoredPasteboardItem.h"
#include <vector>

namespace qm {

template <class ContextType> class ScrivelInsertionDriver {
public:
    using Context = ContextType;
    virtual ~ScrivelInsertionDriver() = default;

    // Claims the host for one operation (fails while another runs).
    virtual Task<void> beginOperation() = 0;
    virtual void endOperation() = 0;
    virtual Task<ScrivelInsertionCapture<Context>> capture() = 0;
    // Brings the captured host to the front.
    virtual Task<void> activate(const Context& context) = 0;
    // Proves the host is still as captured.
    virtual Task<void> validate(const Context& context) = 0;
    // Puts the items on the pasteboard, keeping the user's content.
    virtual ScrivelInstalledClipboard install(const std::vector<StoredPasteboardItem>& items) = 0;
    virtual void paste(const Context& context) = 0;
    // Awaited after the paste key.
    virtual Task<void> settleAfterPaste() = 0;
};

}  // namespace qm
