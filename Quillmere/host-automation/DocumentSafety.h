#pragma once
// Whether remembered text can safely be found again in the host document.
#include "foundation/Text.h"
#include <QString>
#include <limits>
#include <optional>

namespace qm::DocumentSafety {

// The "not found" location of a platform range; never a usable location.
inline constexpr qsizetype kNotFound = std::numeric_limits<qsizetype>::max();

// The preferred range, only when the expected text occurs exactly once in the document
// (under canonical equivalence) and exactly there. It never picks between occurrences
// and never moves the range. Ranges are UTF-16 units.
std::optional<text::Utf16Range> verifiedRange(const QString& expected, std::optional<text::Utf16Range> preferred,
                                              const QString& document);

}  // namespace qm::DocumentSafety
