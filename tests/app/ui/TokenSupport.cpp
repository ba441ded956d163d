/*
 * Both helpers are defined here, where Async.h is included, so callers need only the forward
 * declaration.
 */
#include "TokenSupport.h"
#include "foundation/Async.h"

namespace qm::test {
std::shared_ptr<CancellationToken> makeToken() { return std::make_shared<CancellationToken>(); }
bool isCancelled(const CancellationToken& token) { return token.isCancelled(); }
}  // namespace qm::test
