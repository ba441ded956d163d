#pragma once
// One tick of the edge auto-scroll during a drag: how far the list scrolls when the pointer
// rests near the top or bottom edge of its visible area. Pure; the widget side measures.
#include <optional>

namespace qm {

struct EditingDragAutoScrollStep {
    static constexpr double interval = 1.0 / 60;     // seconds between ticks
    static constexpr double maximumStep = 1.0 / 15;  // a late tick never moves more than this much time's worth
    static constexpr double speedFactor = 30;        // edge delta (at most 18) × 30 = points per second
    static constexpr double minimumMove = 0.01;      // smaller moves are skipped

    // pointerY: the pointer's distance below the top edge of the visible area (y grows
    // downwards); dt: seconds since the last tick; offset: the current scroll position in
    // [minimum, maximum]. The new position, or none when nothing is to move: the pointer
    // outside the visible area or away from both edges, no time passed, or a move of
    // minimumMove or less (also at either end of the range).
    static std::optional<double> next(double pointerY, double viewportHeight, double dt, double offset,
                                      double minimum, double maximum);
};

}  // namespace qm
