/*
 * Turns the pointer's nearness to an edge into a new scroll offset, scaled by elapsed time and
 * kept within range.
 */
#include "editing-tools/EditingDragAutoScrollStep.h"

#include "editing-engine/EditingToolDragPlan.h"

#include <algorithm>
#include <cmath>

namespace qm {

std::optional<double> EditingDragAutoScrollStep::next(double pointerY, double viewportHeight, double dt, double offset,
                                                      double minimum, double maximum) {
    if (!(viewportHeight > 0) || pointerY < 0 || pointerY > viewportHeight) return std::nullopt;
    const double delta = EditingToolDragPlan::edgeScrollDelta(pointerY, viewportHeight);
    if (delta == 0) return std::nullopt;
    const double step = dt > 0 ? std::min(dt, maximumStep) : 0;
    // std::clamp requires low <= high; a maximum below minimum pins the target to minimum.
    const double upper = std::max(minimum, maximum);
    // With a delta of 18 and dt of 1/60, the move is 9 points.
    const double target = std::clamp(offset + step * delta * speedFactor, minimum, upper);
    if (std::abs(target - offset) <= minimumMove) return std::nullopt;
    return target;
}

}  // namespace qm
