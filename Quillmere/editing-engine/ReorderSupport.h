#pragma once
// Moving one element of a list, for the tool folders, the tools inside a folder and the
// template library alike. Both moves answer the element's new index, or none when nothing
// moved (and then the list is untouched).
#include <cstddef>
#include <iterator>
#include <optional>

namespace qm::ReorderSupport {

// By `offset` places; none for a zero offset or an index or destination outside the list.
template <class List>
std::optional<std::ptrdiff_t> move(List& list, std::ptrdiff_t index, std::ptrdiff_t offset) {
    const auto count = static_cast<std::ptrdiff_t>(std::size(list));
    if (offset == 0 || count == 0 || index < 0 || index >= count) return std::nullopt;
    const std::ptrdiff_t destination = index + offset;
    if (destination < 0 || destination >= count) return std::nullopt;
    auto element = std::move(*(list.begin() + index));
    list.erase(list.begin() + index);
    list.insert(list.begin() + destination, std::move(element));
    return destination;
}

// Just before the element that stands at `target` now; to the end without a target.
template <class List>
std::optional<std::ptrdiff_t> moveBefore(List& list, std::ptrdiff_t index, std::optional<std::ptrdiff_t> target) {
    const auto count = static_cast<std::ptrdiff_t>(std::size(list));
    if (index < 0 || index >= count) return std::nullopt;
    if (!target) {
        if (index == count - 1) return std::nullopt;
        return move(list, index, count - index - 1);
    }
    if (*target == index || *target < 0 || *target >= count) return std::nullopt;
    // The target's place once the element is taken out.
    const std::ptrdiff_t destination = index < *target ? *target - 1 : *target;
    if (destination == index) return std::nullopt;
    return move(list, index, destination - index);
}

}  // namespace qm::ReorderSupport
