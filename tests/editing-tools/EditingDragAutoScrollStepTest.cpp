// The edge auto-scroll's arithmetic: speed by distance from the edge, the cap on a late
// tick, the clamp to the scroll range, and the cases that never move.
#include "editing-tools/EditingDragAutoScrollStep.h"
#include "editing-tools/EditingDropAnswer.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

// One call of next(): the inputs in the order of its arguments and the result to compare with.
// expected is the new absolute offset, not the distance moved. Empty means the call reports no
// scroll, which is not the same as returning the current offset: already at the top, with offset
// 0, expects empty and not 0.
struct ScrollCase {
    const char* what;
    double pointerY, viewportHeight, dt, offset, minimum, maximum;
    std::optional<double> expected;
};

TEST(EditingDragAutoScrollStep, SpeedFollowsTheDistanceFromTheEdgeAndStaysInTheRange) {
    // Speed falls in a straight line from 18 × 30 = 540 per second at the edge to nothing at 54
    // points, so 0.05 s at the top edge moves 27, from 1000 to 973. A late tick of 2 s counts as
    // 1/15 s: 540 / 15 = 36, giving 964. A tick of 0.00001 s would move 0.0054, too little to
    // report. In the 120-point viewport the zone is 40, so the last row moves 0.75 × 540 × 0.05 =
    // 20.25.
    const ScrollCase cases[] = {
        // (1 − 10/54) × 18 × 30 = 440 points per second, upwards.
        {"10 below the top", 10, 600, 0.05, 1000, 0, 5000, 978.0},
        {"10 below the top, one frame", 10, 600, 1.0 / 60, 1000, 0, 5000, 1000 - 440.0 / 60},
        {"at the top edge: 540 per second", 0, 600, 0.05, 1000, 0, 5000, 973.0},
        {"at the bottom edge: 540 per second down", 600, 600, 0.05, 1000, 0, 5000, 1027.0},
        {"10 above the bottom", 590, 600, 0.05, 1000, 0, 5000, 1022.0},
        {"54 from the top: nothing", 54, 600, 0.05, 1000, 0, 5000, std::nullopt},
        {"54 from the bottom: nothing", 546, 600, 0.05, 1000, 0, 5000, std::nullopt},
        {"the middle: nothing", 300, 600, 0.05, 1000, 0, 5000, std::nullopt},
        {"a stalled timer moves 1/15 s worth", 0, 600, 2.0, 1000, 0, 5000, 964.0},
        {"no time passed", 0, 600, 0, 1000, 0, 5000, std::nullopt},
        {"time went back", 0, 600, -0.5, 1000, 0, 5000, std::nullopt},
        {"clamped at the top of the document", 0, 600, 0.05, 5, 0, 5000, 0.0},
        {"clamped at the bottom of the document", 600, 600, 0.05, 4990, 0, 5000, 5000.0},
        {"already at the top", 0, 600, 0.05, 0, 0, 5000, std::nullopt},
        {"already at the bottom", 600, 600, 0.05, 5000, 0, 5000, std::nullopt},
        {"a short document (no range)", 600, 600, 0.05, 0, 0, 0, std::nullopt},
        {"a range upside down counts as none", 600, 600, 0.05, 0, 0, -40, std::nullopt},
        {"a move of 0.01 or less is skipped", 0, 600, 0.00001, 1000, 0, 5000, std::nullopt},
        {"above the visible area", -1, 600, 0.05, 1000, 0, 5000, std::nullopt},
        {"below the visible area", 601, 600, 0.05, 1000, 0, 5000, std::nullopt},
        // A viewport under 162 points has zones of a third of its height.
        {"small viewport, 10 below the top", 10, 120, 0.05, 1000, 0, 5000, 1000 - (1 - 10.0 / 40) * 18 * 30 * 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = EditingDragAutoScrollStep::next(c.pointerY, c.viewportHeight, c.dt, c.offset, c.minimum, c.maximum);
        // Has to be an ASSERT: the next line dereferences expected whenever got holds a value, so
        // a mismatch must stop the test here.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) { EXPECT_NEAR(*got, *c.expected, 1e-9); }
    }
}

TEST(EditingDropAnswer, MoveWhenOfferedElseCopyOnlyForOwnDragsOfThePrivateType) {
    const Qt::DropActions both = Qt::MoveAction | Qt::CopyAction;
    // Each of the last three rows turns off one flag and still offers both actions, so only that
    // flag can cause the refusal.
    const struct {
        const char* what;
        bool accepts, own, privateType;
        Qt::DropActions offered;
        std::optional<Qt::DropAction> expected;
    } cases[] = {
        {"own drag offering both", true, true, true, both, Qt::MoveAction},
        {"own drag offering move", true, true, true, Qt::MoveAction, Qt::MoveAction},
        {"own drag offering copy only", true, true, true, Qt::CopyAction, Qt::CopyAction},
        {"own drag offering neither", true, true, true, Qt::LinkAction, std::nullopt},
        {"another program's drag", true, false, true, both, std::nullopt},
        {"another type", true, true, false, both, std::nullopt},
        {"a target that takes no part", false, true, true, both, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the optionals whole, so two empty answers count as equal and nothing is
        // dereferenced.
        EXPECT_EQ(editingDropAnswer(c.accepts, c.own, c.privateType, c.offered), c.expected);
    }
}

}  // namespace
}  // namespace qm
