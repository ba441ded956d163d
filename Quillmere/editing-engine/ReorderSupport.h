#pragma once
// One-step and drag reordering of any list, shared by the tool layout and the template library.
#include <optional>
#include <vector>

namespace qm {

// Toward the front (one place earlier) or toward the end (one place later).
enum class ReorderDirection { up, down };

inline int reorderOffset(ReorderDirection direction) { return direction == ReorderDirection::up ? -1 : 1; }

namespace ReorderSupport {

// Moves the element at index by offset places when both ends lie inside the list; returns
// its new index, or nothing when no move happened.
template <class T> std::optional<size_t> move(std::vector<T>& list, size_t index, long offset) {
    if (offset == 0 || index >= list.size()) return std::nullopt;
    const long destination = long(index) + offset;
    if (destination < 0 || destination >= long(list.size())) return std::nullopt;
    T element = std::move(list[index]);
    list.erase(list.begin() + long(index));
    list.insert(list.begin() + destination, std::move(element));
    return size_t(destination);
}

// Moves the element at source so it stands right before the element at target (to the end
// without a target); nothing when it already stands there or an index is outside the list.
template <class T> std::optional<size_t> moveBefore(std::vector<T>& list, size_t source, std::optional<size_t> target) {
    if (source >= list.size()) return std::nullopt;
    if (!target) {
        if (source + 1 == list.size()) return std::nullopt;
        return move(list, source, long(list.size()) - 1 - long(source));
    }
    if (*target == source || *target >= list.size() || source + 1 == *target) return std::nullopt;
    const size_t destination = source < *target ? *target - 1 : *target;
    return move(list, source, long(destination) - long(source));
}

}  // namespace ReorderSupport

}  // namespace qm
