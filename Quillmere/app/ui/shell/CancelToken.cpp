/*
 * Offers a token's cancel as a free function taking a const reference.
 */
#include "app/ui/shell/CancelAction.h"
#include "foundation/Async.h"

namespace qm {

void cancelToken(const CancellationToken& token) { token.cancel(); }

}  // namespace qm
