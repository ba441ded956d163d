#pragma once
// One place toward the front (up) or toward the end (down); never stored.
namespace qm {

enum class ReorderDirection { up,
                              down };

inline int offset(ReorderDirection direction) { return direction == ReorderDirection::up ? -1 : 1; }

}  // namespace qm
