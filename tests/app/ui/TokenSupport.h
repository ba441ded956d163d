#pragma once
// Cancellation handles for window tests, made apart from the model's header (both
// declare a qm::detail, so no file may include both).
#include <memory>

namespace qm {
class CancellationToken;
namespace test {
std::shared_ptr<CancellationToken> makeToken();
bool isCancelled(const CancellationToken& token);
}  // namespace test
}  // namespace qm
