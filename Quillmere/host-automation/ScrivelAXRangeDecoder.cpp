/*
 * Turns raw Accessibility range values into document ranges, one at a time or as a list, telling a
 * value that was not there from one of the wrong shape.
 */
#include "host-automation/ScrivelAXRangeDecoder.h"

namespace qm::ScrivelAXRangeDecoder {

std::optional<DocumentTextRange> range(const AxValue& value) {
    if (value.kind() != AxValue::Kind::Range) return std::nullopt;
    const AxRange r = value.toRange();
    if (r.location < 0 || r.length < 0) return std::nullopt;
    return DocumentTextRange{r.location, r.length};
}

ScrivelAXAttribute<std::vector<DocumentTextRange>> plural(const std::optional<AxValue>& value) {
    using Result = ScrivelAXAttribute<std::vector<DocumentTextRange>>;
    if (!value) return Result::missing();
    if (value->kind() != AxValue::Kind::List) return Result::malformed();
    std::vector<DocumentTextRange> ranges;
    ranges.reserve(value->items().size());
    for (const auto& item : value->items()) {
        auto r = range(item);
        // Skipping a bad element could turn two ranges into one, which the editor selector would
        // accept as a single selection.
        if (!r) return Result::malformed();
        ranges.push_back(*r);
    }
    return Result::value(std::move(ranges));
}

}  // namespace qm::ScrivelAXRangeDecoder
