#pragma once
// Whether remembered text can safely be found again in the host document.
#include "foundation/Text.h"
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace qm::DocumentSafety {

// The "not found" location of a platform range; never a usable location.
inline constexpr qsizetype kNotFound = std::numeric_limits<qsizetype>::max();

// The preferred range, only when the expected text occurs exactly once in the document
// (under canonical equivalence) and exactly there. It never picks between occurrences
// and never moves the range. Ranges are UTF-16 units.
std::optional<text::Utf16Range> verifiedRange(const QString& expected, std::optional<text::Utf16Range> preferred,
                                              const QString& document);

// Why bringing the host to the front stopped; only ever logged, by its case name.
enum class ActivationFailure { targetUnavailable,
                               requestDenied,
                               timedOut };
const char* caseName(ActivationFailure failure);

// The choice among candidate host process identifiers.
struct ProcessSelection {
    enum class Kind { selected,
                      none,
                      ambiguous };
    Kind kind = Kind::none;
    int64_t pid = 0;  // only for selected
    bool operator==(const ProcessSelection&) const = default;
};

// Non-positive identifiers are dropped and the same identifier counts once: one left is
// selected, none is none, more is ambiguous. Several hosts never yield a guess.
ProcessSelection selectScrivelProcess(const std::vector<int64_t>& pids);

}  // namespace qm::DocumentSafety
