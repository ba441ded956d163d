#pragma once
// The last hover the drag session acted on; repeated hovers over the same item close to that
// pointer position are ignored.
#include <QString>
#include <optional>

namespace qm {

struct EditingToolDragHoverGate {
    std::optional<QString> lastTarget;
    double lastX = 0;  // screen coordinates of the pointer when it was accepted
    double lastY = 0;
    bool operator==(const EditingToolDragHoverGate&) const = default;
};

}  // namespace qm
