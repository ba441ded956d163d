#pragma once
// The host automation's process-wide cancellation generation. A host operation records
// the value when it begins and stops at its next step once the value has moved; the
// status bar's cancel action advances it. Unsigned, so it wraps around at 2^64.
#include <atomic>
#include <cstdint>

namespace qm::ScrivelCancellationGeneration {

inline std::atomic<std::uint64_t>& counter() {
    static std::atomic<std::uint64_t> value{0};
    return value;
}
inline std::uint64_t current() { return counter().load(); }
inline void advance() { counter().fetch_add(1); }

}  // namespace qm::ScrivelCancellationGeneration
