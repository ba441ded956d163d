// Assembling comparison results: reviewRequired added for unreviewed crosswalks, and
// modified dropped when both sides read the same after whitespace normalisation.
#include "DoctrineBuilders.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;
using C = ComparisonChange;

namespace {


// Each block id is the unit's id plus a running number, so textUnit("s", two texts) holds blocks
// s0 and s1 in the order given. Edition E and regulation R are the same for each unit made here,
// so two units differ in id and text alone.
ContentUnit textUnit(const char* id, std::vector<const char*> texts) {
    std::vector<ContentBlock> blocks;
    int n = 0;
    for (const char* t : texts) blocks.push_back(textBlock(q(id) + QString::number(n++), q(t)));
    return unit(q(id), q("E"), q("R"), std::move(blocks));
}

// Puts the change set under test into a crosswalk from A to B and returns what the result's
// constructor makes of it. The crosswalk's own unit id lists stay empty: the text comparison works
// on the units handed in, not on the ids the crosswalk names.
ComparisonChangeSet assemble(ComparisonChangeSet changes, CrosswalkReviewStatus status, std::vector<ContentUnit> source,
                             std::vector<ContentUnit> target) {
    const auto c = crosswalk(q("C"), q("A"), q("B"), {}, {}, changes, status, {evidence()});
    return DoctrineComparisonResult(c, std::move(source), std::move(target)).changes;
}

}  // namespace

// Two independent rules meet here: the review status can add reviewRequired, and equal text can
// take modified away. The rows cross them, so a change to one rule shows up apart from the other.
TEST(DoctrineComparison, ChangeSetFollowsStatusAndNormalisedText) {
    const auto reviewed = CrosswalkReviewStatus::reviewed;
    const auto pending = CrosswalkReviewStatus::reviewRequired;
    // The same sentence as plain, but split over two blocks, with a double space and an empty line
    // inside. Both normalise to "제1조 교회는 성도의 모임이다.", which holds only if the border between two
    // blocks counts as a space.
    const auto spaced = textUnit("s", {"제1조  교회는\n\n성도의", "모임이다."});
    const auto plain = textUnit("t", {"제1조 교회는 성도의\t모임이다. "});
    // One word differs from plain (신자의 for 성도의), so no whitespace rule can make the two equal.
    const auto other = textUnit("o", {"제1조 교회는 신자의 모임이다."});
    struct Row {
        const char* what;
        ComparisonChangeSet changes;
        CrosswalkReviewStatus status;
        std::vector<ContentUnit> s, t;
        ComparisonChangeSet expected;
    };
    // Only modified depends on the text; renumbered and moved survive equal sides. Two empty sides
    // count as equal, so modified goes. Units a, b against b, a read "가 나" and "나 가", so order
    // counts and modified stays. In the last row one side is U+AC00 and the other U+1100 U+1161:
    // different code points for the same syllable, compared as equal.
    const Row rows[] = {
        {"spacing only, reviewed", {C::modified}, reviewed, {spaced}, {plain}, {}},
        {"spacing only, awaiting review", {C::modified}, pending, {spaced}, {plain}, {C::reviewRequired}},
        {"renumbered survives", {C::modified, C::renumbered}, reviewed, {spaced}, {plain}, {C::renumbered}},
        {"real change stays", {C::modified}, reviewed, {spaced}, {other}, {C::modified}},
        {"both sides empty", {C::modified}, reviewed, {}, {}, {}},
        {"no changes, awaiting review", {}, pending, {spaced}, {other}, {C::reviewRequired}},
        {"no changes, reviewed", {}, reviewed, {spaced}, {other}, {}},
        {"order of units matters", {C::modified}, reviewed, {textUnit("a", {"가"}), textUnit("b", {"나"})}, {textUnit("b", {"나"}), textUnit("a", {"가"})}, {C::modified}},
        {"canonically equal sides", {C::modified, C::moved}, reviewed, {textUnit("a", {"\xEA\xB0\x80"})}, {textUnit("b", {"\xE1\x84\x80\xE1\x85\xA1"})}, {C::moved}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(assemble(row.changes, row.status, row.s, row.t), row.expected);
    }
}

// The units passed in are a and b, while the crosswalk names x and y. The constructor neither
// filters nor sorts them by the crosswalk's lists: b stays before a, and the empty target side
// stays empty.
TEST(DoctrineComparison, ResultCopiesTheCrosswalkAndKeepsUnitsAsGiven) {
    const auto c = crosswalk(q("C9"), q("A"), q("B"), {q("x")}, {q("y")}, {C::split}, CrosswalkReviewStatus::reviewed,
                             {evidence(q("첫 근거")), evidence(q("둘째 근거"))});
    const DoctrineComparisonResult r(c, {textUnit("b", {"나"}), textUnit("a", {"가"})}, {});
    EXPECT_EQ(r.id, CrosswalkID(q("C9")));
    EXPECT_EQ(r.reviewStatus, CrosswalkReviewStatus::reviewed);
    // Fatal on purpose, since the next line indexes the second record and would read past a
    // shorter vector.
    ASSERT_EQ(r.evidence.size(), 2u);
    EXPECT_EQ(r.evidence[1].note, q("둘째 근거"));
    ASSERT_EQ(r.sourceUnits.size(), 2u);
    EXPECT_EQ(r.sourceUnits[0].id, ContentUnitID(q("b")));
    EXPECT_TRUE(r.targetUnits.empty());
}

// A block gives one source of text: its raw text if present, otherwise the table's cells,
// otherwise the image's alternative text and caption. The first row shows the precedence, as the
// cell 셀 does not appear beside the table's raw text.
TEST(DoctrineComparison, BlockTextComesFromRawTextThenCellsThenImage) {
    struct Row {
        const char* what;
        std::vector<ContentBlock> blocks;
        const char* expected;
    };
    // A cell made with 2 still gives its text once, so the rows read "A B C". A block without
    // payload leaves no extra space behind. In the last row a space followed by the combining mark
    // U+0301 forms one cluster; it is replaced whole by a single space, so the mark disappears
    // too.
    const Row rows[] = {
        {"text wins over its table", {tableBlock(q("t"), {{cell(q("셀"))}}, q("표 설명"))}, "표 설명"},
        {"cells row by row", {tableBlock(q("t"), {{cell(q("A"), 2), cell(q("B"))}, {cell(q("C"))}})}, "A B C"},
        {"image alternative text and caption", {imageBlock(q("i"), q("조직도"), q("그림 1"))}, "조직도 그림 1"},
        {"image without caption", {imageBlock(q("i"), q("조직도"))}, "조직도"},
        {"empty payloads add nothing", {ContentBlock{ContentBlockID(q("x")), ContentBlockKind::note, std::nullopt, std::nullopt, std::nullopt, pos()}, textBlock(q("p"), q("끝"))}, "끝"},
        {"every White_Space run is one space, ends trimmed",
         {textBlock(q("p"), q(" \n가\u3000\u00A0나\r\n\t")), textBlock(q("r"), q("\u2028다\u0085라 "))},
         "가 나 다 라"},
        {"a cluster that starts with a space is a separator", {textBlock(q("p"), q("가 \xCC\x81나"))}, "가 나"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DoctrineComparisonResult::whitespaceNormalizedText({unit(q("u"), q("E"), q("R"), row.blocks)}), q(row.expected));
    }
    // Qt treats a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(DoctrineComparisonResult::whitespaceNormalizedText({}), QString());
}

// The comparison sees words, not structure: the cells A and B join to "A B", the same as the
// paragraph, and modified is dropped.
TEST(DoctrineComparison, TableAndParagraphWithTheSameWordsCompareEqual) {
    const auto table = unit(q("t"), q("E"), q("R"), {tableBlock(q("tb"), {{cell(q("A")), cell(q("B"))}})});
    const auto para = unit(q("p"), q("E"), q("R"), {textBlock(q("pb"), q("A B"))});
    EXPECT_EQ(assemble({C::modified}, CrosswalkReviewStatus::reviewed, {table}, {para}), ComparisonChangeSet{});
    // The two images differ in asset path alone. The path is not part of the text compared, so
    // swapping the picture file does not keep modified.
    const auto img1 = unit(q("i1"), q("E"), q("R"), {imageBlock(q("a"), q("도표"), q("설명"), q("assets/one.png"))});
    const auto img2 = unit(q("i2"), q("E"), q("R"), {imageBlock(q("b"), q("도표"), q("설명"), q("assets/two.png"))});
    EXPECT_EQ(assemble({C::modified}, CrosswalkReviewStatus::reviewed, {img1}, {img2}), ComparisonChangeSet{});
}

// The input names split twice, and one remains after reading. Writing is pinned to exact bytes:
// object keys come out in alphabetical order, and split stands before reviewRequired.
TEST(DoctrineComparison, ChangesAreReadAsASet) {
    const auto tree = qm::json::parse(
        R"({"id":"c","sourceEditionID":"a","targetEditionID":"b","sourceUnitIDs":["u"],"targetUnitIDs":[],)"
        R"("changes":["split","split","reviewRequired"],"reviewStatus":"reviewRequired","evidence":[]})");
    const auto c = EditionCrosswalk::fromJson(qm::json::JsonNode(tree));
    EXPECT_EQ(c.changes, (ComparisonChangeSet{C::split, C::reviewRequired}));
    EXPECT_EQ(qm::json::write(c.toJson()),
              QByteArray(R"({"changes":["split","reviewRequired"],"evidence":[],"id":"c","reviewStatus":"reviewRequired",)"
                         R"("sourceEditionID":"a","sourceUnitIDs":["u"],"targetEditionID":"b","targetUnitIDs":[]})"));
    // The status asks for reviewRequired, which the set already holds. The round trip then has to
    // give an equal result, even though reading starts from changes that were already adjusted
    // once.
    const DoctrineComparisonResult r(c, {}, {});
    const auto back = qm::json::parse(qm::json::write(r.toJson()));
    EXPECT_EQ(DoctrineComparisonResult::fromJson(qm::json::JsonNode(back)), r);
}
