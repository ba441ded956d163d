#pragma once
// Decoding of the host's selected-text range values.
#include "host-automation/ScrivelAXElementAccess.h"

namespace qm::ScrivelAXRangeDecoder {

// A range value with location and length both 0 or more; anything else is absent.
std::optional<DocumentTextRange> range(const AxValue& value);
// A list of range values in the host's order: missing without a value, malformed when it
// is not a list or any element is not a valid range. An empty list is a value.
ScrivelAXAttribute<std::vector<DocumentTextRange>> plural(const std::optional<AxValue>& value);

}  // namespace qm::ScrivelAXRangeDecoder
