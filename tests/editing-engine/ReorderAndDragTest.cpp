// Moving one element of a list, and the live order while a card is dragged.
#include "EngineTestSupport.h"
#include "editing-engine/EditingToolDragPlan.h"
#include "editing-engine/ReorderSupport.h"

namespace qm::test {
namespace {

using Ids = std::vector<char>;
// Stands for an absent index in the move tables and for an absent ID in the drag tests, since
// nullopt compares with either optional type.
constexpr auto none = std::nullopt;

// The result is the element's new index, or none when nothing moved, in which case the list must
// be unchanged. With {0, 3}, b, c and d each shift left and a ends at index 3. An offset of 0 also
// counts as no move.
TEST(ReorderSupport, MoveByAnOffset) {
    const struct {
        std::ptrdiff_t index, offset;
        std::optional<std::ptrdiff_t> result;
        Ids after;
    } rows[] = {
        {1, -1, 0, {'b', 'a', 'c', 'd'}},
        {1, 1, 2, {'a', 'c', 'b', 'd'}},
        {0, 3, 3, {'b', 'c', 'd', 'a'}},
        {0, -1, none, {'a', 'b', 'c', 'd'}},
        {3, 1, none, {'a', 'b', 'c', 'd'}},
        {2, 0, none, {'a', 'b', 'c', 'd'}},
        {-1, 1, none, {'a', 'b', 'c', 'd'}},
        {4, -1, none, {'a', 'b', 'c', 'd'}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.index << " by " << row.offset);
        Ids list{'a', 'b', 'c', 'd'};
        EXPECT_EQ(ReorderSupport::move(list, row.index, row.offset), row.result);
        EXPECT_EQ(list, row.after);
    }
    // Index 0 is already out of range in an empty list.
    Ids empty;
    EXPECT_EQ(ReorderSupport::move(empty, 0, 1), none);
}

// The target is an index into the list as it stood before the move. With {0, 3}, taking a out
// shifts d from 3 to 2, so a lands at 2.
TEST(ReorderSupport, MoveBeforeTheElementAtTheTarget) {
    const struct {
        std::ptrdiff_t index;
        std::optional<std::ptrdiff_t> target, result;
        Ids after;
    } rows[] = {
        {0, 2, 1, {'b', 'a', 'c', 'd'}},  // forwards: lands at target - 1
        {0, 3, 2, {'b', 'c', 'a', 'd'}},
        {3, 1, 1, {'a', 'd', 'b', 'c'}},     // backwards: lands at the target
        {1, 2, none, {'a', 'b', 'c', 'd'}},  // already just before it
        {2, 2, none, {'a', 'b', 'c', 'd'}},  // itself
        {1, 4, none, {'a', 'b', 'c', 'd'}},  // no such target
        {1, -1, none, {'a', 'b', 'c', 'd'}},
        {1, none, 3, {'a', 'c', 'd', 'b'}},  // to the end
        {3, none, none, {'a', 'b', 'c', 'd'}},
        {4, 0, none, {'a', 'b', 'c', 'd'}},
    };
    for (const auto& row : rows) {
        // The -99 only labels a null target in the trace; -1 would not do, as it is a real row
        // value.
        SCOPED_TRACE(testing::Message() << row.index << " before " << row.target.value_or(-99));
        Ids list{'a', 'b', 'c', 'd'};
        EXPECT_EQ(ReorderSupport::moveBefore(list, row.index, row.target), row.result);
        EXPECT_EQ(list, row.after);
    }
}

QStringList ids(const char* spaced) { return u(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// A plan starts with beforeID set to the source's next neighbour, so the first preview equals the
// original order. Making one fails for an unknown source and for a list with a repeated ID, even
// when the source itself is unique.
TEST(EditingToolDragPlan, StartsWhereTheSourceStands) {
    const auto b = EditingToolDragPlan::make(u("b"), ids("a b c"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->beforeID, u("c"));
    EXPECT_EQ(b->previewIDs(), ids("a b c"));
    const auto c = EditingToolDragPlan::make(u("c"), ids("a b c"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->beforeID, none);
    EXPECT_EQ(c->previewIDs(), ids("a b c"));
    EXPECT_FALSE(EditingToolDragPlan::make(u("d"), ids("a b c")));
    EXPECT_FALSE(EditingToolDragPlan::make(u("b"), ids("a b a")));
}

// The steps share one plan, so their order matters. Which side the source is on is judged by the
// current preview, not by originalIDs: at the second hover over a, the preview is b a c d, so b
// lands after a and beforeID becomes c.
TEST(EditingToolDragPlan, HoverMovesThePlannedPlace) {
    auto plan = *EditingToolDragPlan::make(u("b"), ids("a b c d"));
    const struct {
        const char* over;
        std::optional<QString> before;
        const char* preview;
    } steps[] = {
        {"d", none, "a c d b"},    // after the source: lands after d
        {"a", u("a"), "b a c d"},  // before the source: lands before a
        {"b", u("a"), "b a c d"},  // the source itself
        {"x", u("a"), "b a c d"},  // not in the list
        {"a", u("c"), "a b c d"},  // a now lies after the source
        {"c", u("d"), "a c b d"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.over);
        plan.hover(u(step.over));
        EXPECT_EQ(plan.beforeID, step.before);
        EXPECT_EQ(plan.previewIDs(), ids(step.preview));
        EXPECT_EQ(plan.originalIDs, ids("a b c d"));
    }
    // A beforeID that is not in the list sends the source to the end.
    plan.beforeID = u("gone");
    EXPECT_EQ(plan.previewIDs(), ids("a c d b"));
}

// The step grows linearly towards the edge, up to 18, negative at the top. At height 300 the band
// is 54 deep, so y 27 gives -9; at height 90 it is 30 deep, so y 15 gives -9 too. Both edges count
// as inside; a point beyond them, or a height of zero or less, gives 0.
TEST(EditingToolDragPlan, EdgeScrollSteps) {
    const struct {
        double y, height, step;
    } rows[] = {
        {0, 300, -18},
        {27, 300, -9},
        {54, 300, 0},
        {150, 300, 0},
        {273, 300, 9},
        {300, 300, 18},
        {15, 90, -9},
        {60, 90, 0},
        {75, 90, 9},
        {0, 90, -18},
        {10, 0, 0},
        {0, 0, 0},
        {-1, 300, 0},
        {301, 300, 0},
        {10, -5, 0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(EditingToolDragPlan::edgeScrollDelta(row.y, row.height), row.step)
            << "y " << row.y << " height " << row.height;
}

}  // namespace
}  // namespace qm::test
