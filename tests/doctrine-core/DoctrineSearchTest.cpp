// The doctrine search: normalisation and its map back to stored offsets, visiting order,
// limits, excerpts and result IDs.
#include "DoctrineBuilders.h"
#include "doctrine-core/DoctrineSearchEngine.h"
#include "doctrine-core/NormalizedText.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;

namespace {


// One edition E with regulation R and one unit U holding the given blocks.
DoctrineCorpus oneUnit(std::vector<ContentBlock> blocks, std::vector<HierarchyComponent> hierarchy = {},
                       const char* regulationName = "교회 규정") {
    // The regulation name is searched too, so a name containing the query would add a hit ahead of
    // those in the blocks. The default name holds none of the queries used with it.
    return DoctrineCorpus({edition(q("E"))}, {regulation(q("R"), q("E"), q(regulationName))},
                          {unit(q("U"), q("E"), q("R"), std::move(blocks), std::move(hierarchy))}, {}, {});
}

// Each call builds its own engine, so nothing carries over from one search to the next. The
// default limit of 100 is above the hit count of the tests that leave it out, so it cannot hide a
// surplus hit.
std::vector<SearchResult> find(const DoctrineCorpus& corpus, const char* query, int64_t limit = 100,
                               const char* edition = "E") {
    return DoctrineSearchEngine(corpus).search(q(query), EditionID(q(edition)), limit);
}

// An ID spells out the unit, match kind, owner, offset and length, so comparing these lists checks
// order and position together.
QStringList ids(const std::vector<SearchResult>& results) {
    QStringList out;
    for (const auto& r : results) out << r.id;
    return out;
}

TextOffsetRange range(int64_t location, int64_t length) { return TextOffsetRange{location, length}; }

}  // namespace

// Offsets and lengths have one entry per UTF-16 unit of the normalised text, giving the start and
// length of the stored piece it came from. "  Ab" becomes " ab": the space maps to offset 0 with
// length 2, then a to 2 and b to 3. Leading and trailing runs shrink to a space but are not
// removed here.
TEST(NormalizedText, WhitespaceRunsBecomeOneSpaceMappedToTheRun) {
    struct Row {
        QString input;
        QString text;
        std::vector<int32_t> offsets, lengths;
    };
    // Units that come from one cluster repeat the same pair. The two units of a lowercased İ both
    // map to offset 0, length 1, and the x after them to offset 1, so positions in the normalised
    // text can run ahead of the stored ones.
    const Row rows[] = {
        {q(""), q(""), {}, {}},
        {q("  Ab"), q(" ab"), {0, 2, 3}, {2, 1, 1}},
        {q("a \t\n b "), q("a b "), {0, 1, 5, 6}, {1, 4, 1, 1}},
        {q("\r\n가"), q(" 가"), {0, 2}, {2, 1}},  // CR LF is one cluster
        {q("가\u3000\u2028\u0085나"), q("가 나"), {0, 1, 4}, {1, 3, 1}},
        {q("\u0130x"), q("i\u0307x"), {0, 0, 1}, {1, 1, 1}},             // İ lowercases to two units
        {q("\u1100\u1161B"), q("\u1100\u1161b"), {0, 0, 2}, {2, 2, 1}},  // conjoining jamo are one cluster
        {q("\U0001F600A"), q("\U0001F600a"), {0, 0, 2}, {2, 2, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        const detail::NormalizedText n(row.input);
        EXPECT_EQ(n.text(), row.text);
        EXPECT_EQ(n.inputOffsets(), row.offsets);
        EXPECT_EQ(n.inputLengths(), row.lengths);
    }
}

TEST(NormalizedText, MapsRangesBackOrRefusesThem) {
    // Stored units are a 0, b 1, the whitespace run 2 to 4, c 5 and d 6.
    const detail::NormalizedText n(q("ab  \ncd"));  // "ab cd"
    EXPECT_EQ(n.originalRange(0, 5), range(0, 7));
    // "b c" starts at b (1) and ends after c (6), so three normalised units cover five stored
    // ones.
    EXPECT_EQ(n.originalRange(1, 3), range(1, 5));
    EXPECT_EQ(n.originalRange(2, 1), range(2, 3));
    // A negative start, an empty range and a range past the end (3 + 3 is beyond length 5) give no
    // value rather than a clamped one.
    EXPECT_FALSE(n.originalRange(-1, 2));
    EXPECT_FALSE(n.originalRange(0, 0));
    EXPECT_FALSE(n.originalRange(3, 3));
}

TEST(DoctrineSearch, LimitsStopTheSearch) {
    // The hits in b1 start at 0, 3, 6, 9 and 12, and b2 adds a sixth. Limit 5 therefore ends on
    // the last hit of b1, and limit 6 shows that the count runs on across blocks.
    const auto corpus = oneUnit({textBlock(q("b1"), q("은혜 은혜 은혜 은혜 은혜")), textBlock(q("b2"), q("은혜"))});
    EXPECT_TRUE(find(corpus, "은혜", 0).empty());
    EXPECT_TRUE(find(corpus, "은혜", -3).empty());
    EXPECT_EQ(ids(find(corpus, "은혜", 2)), QStringList({q("U:bodyText:b1:0:2"), q("U:bodyText:b1:3:2")}));
    EXPECT_EQ(find(corpus, "은혜", 5).back().id, q("U:bodyText:b1:12:2"));
    EXPECT_EQ(find(corpus, "은혜", 6).back().id, q("U:bodyText:b2:0:2"));
    EXPECT_EQ(find(corpus, "은혜", 500).size(), 6u);
}

TEST(DoctrineSearch, QueriesThatNormaliseToNothingFindNothing) {
    // The stored text holds whitespace, so a blank query that kept a single space would find
    // something here.
    const auto corpus = oneUnit({textBlock(q("b"), q("가 나\n다"))});
    EXPECT_TRUE(find(corpus, "").empty());
    EXPECT_TRUE(find(corpus, " \n\t\u3000").empty());
    EXPECT_TRUE(find(corpus, "가", 10, "other edition").empty());
}

TEST(DoctrineSearch, CaseAndWhitespaceDifferencesAreIgnoredAndTheGapIsReported) {
    struct Row {
        const char* what;
        const char* stored;
        const char* query;
        TextOffsetRange hit;
    };
    // Hits are in stored units, not normalised ones. "abc \t\n def" has a run of four between the
    // words, so the hit is 3 + 4 + 3 = 10 long. In "İ abc" the lowercased İ takes two units, which
    // puts abc at 3 in the normalised text but at 2 in the stored one.
    const Row rows[] = {
        {"capitals in the query", "the grace of god", "GRACE", range(4, 5)},
        {"capitals in the text", "The GRACE of God", "grace of", range(4, 8)},
        {"line break in the query, tab in the text", "abc\tdef", "abc\ndef", range(0, 7)},
        {"several spaces in the query, a run in the text", "abc \t\n def", "abc   def", range(0, 10)},
        {"leading spaces before the word", "  word", "word", range(2, 4)},
        {"query trimmed at both ends", "x word y", "  word\t", range(2, 4)},
        {"ideographic space in the text", "교회의\u3000직분", "교회의 직분", range(0, 6)},
        {"lowercase that grows", "\u0130stanbul", "\u0130STANBUL", range(0, 8)},
        {"after a growing lowercase", "\u0130 abc", "ABC", range(2, 3)},
        {"composed query, decomposed text", "\u1100\u1161\u1102\u1161\u1103\u1161", "\uAC00\uB098", range(0, 4)},
        {"decomposed query, composed text", "가나다", "\u1102\u1161\u1103\u1161", range(1, 2)},
        {"after a character outside the BMP", "\U0001F600가", "가", range(2, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Exactly one hit is expected per row, so the regulation name must not match any of the
        // queries.
        const auto results = find(oneUnit({textBlock(q("b"), q(row.stored))}, {}, "규정"), row.query);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].matchLocation.originalTextRange, row.hit);
    }
}

TEST(DoctrineSearch, HitsDoNotOverlapOrSplitACharacter) {
    // After a hit the scan resumes at its end: "aaa" has no room for a second hit at 1, while
    // "aaaa" gives 0 and 2.
    EXPECT_EQ(ids(find(oneUnit({textBlock(q("b"), q("aaa"))}), "aa")), QStringList({q("U:bodyText:b:0:2")}));
    EXPECT_EQ(ids(find(oneUnit({textBlock(q("b"), q("aaaa"))}), "aa")), QStringList({q("U:bodyText:b:0:2"), q("U:bodyText:b:2:2")}));
    // 가 is not found inside 각, nor e inside e with an accent.
    EXPECT_TRUE(find(oneUnit({textBlock(q("b"), q("각"))}), "가").empty());
    // The three jamo form the single cluster 각, so a match on the first two would end inside it.
    EXPECT_TRUE(find(oneUnit({textBlock(q("b"), q("\u1100\u1161\u11A8"))}), "가").empty());
    EXPECT_TRUE(find(oneUnit({textBlock(q("b"), q("cafe\u0301"))}), "cafe").empty());
    // İ lowercases to i + combining dot: a plain i does not match half of it.
    EXPECT_TRUE(find(oneUnit({textBlock(q("b"), q("\u0130"))}), "i").empty());
}

TEST(DoctrineSearch, VisitsRegulationHierarchyBodyThenCells) {
    // The word stands in the regulation name, the chapter title, the table's own text, three of
    // its cells and a later paragraph. This fixes the order inside a block as well: own text
    // first, then cells row by row, and then the next block.
    const auto corpus = oneUnit(
        {tableBlock(q("t"), {{cell(q("빈칸")), cell(q("성례 표"), 2)}, {cell(q("첫째")), cell(q("성례 둘째")), cell(q("셋째"))}, {cell(q("가"), 1, 2), cell(q("세례와 성례"))}}, q("성례 본문")),
         textBlock(q("p"), q("끝의 성례"))},
        {HierarchyComponent{q("h1"), HierarchyKind::chapter, q("제3장 성례")}}, "성례 규정");
    const auto results = find(corpus, "성례");
    // The regulation title has no owner, which leaves the empty part in "::". Cell IDs carry row
    // and column between the block and the offset.
    EXPECT_EQ(ids(results), QStringList({q("U:regulationTitle::0:2"), q("U:hierarchyTitle:h1:4:2"), q("U:bodyText:t:0:2"),
                                         q("U:tableCellText:t:0:1:0:2"), q("U:tableCellText:t:1:1:0:2"),
                                         q("U:tableCellText:t:2:1:4:2"), q("U:bodyText:p:3:2")}));
    const SearchResult& cellHit = results[5];
    EXPECT_EQ(cellHit.matchLocation.kind, SearchMatchKind::tableCellText);
    EXPECT_EQ(cellHit.matchLocation.blockID, ContentBlockID(q("t")));
    EXPECT_EQ(cellHit.matchLocation.tableRow, std::optional<int64_t>(2));
    EXPECT_EQ(cellHit.matchLocation.tableColumn, std::optional<int64_t>(1));  // listed cells, spans ignored
    EXPECT_FALSE(cellHit.matchLocation.hierarchyComponentID);
    EXPECT_EQ(cellHit.excerpt, q("세례와 성례"));
    // A cell hit takes its source position from the table block, a hierarchy hit from the unit.
    EXPECT_EQ(cellHit.sourcePosition, pos(q("t"), 20));
    const SearchResult& titleHit = results[1];
    EXPECT_EQ(titleHit.matchLocation.hierarchyComponentID, std::optional<QString>(q("h1")));
    EXPECT_FALSE(titleHit.matchLocation.blockID);
    EXPECT_EQ(titleHit.sourcePosition, pos(q("U"), 2));
    ASSERT_FALSE(results.empty());
    const SearchResult& regulationHit = results[0];
    EXPECT_EQ(regulationHit.excerpt, q("성례 규정"));
    EXPECT_EQ(regulationHit.regulationID, RegulationID(q("R")));
    EXPECT_EQ(regulationHit.editionID, EditionID(q("E")));
    EXPECT_FALSE(regulationHit.matchLocation.tableRow);
}

TEST(DoctrineSearch, RegulationTitleIsReportedOncePerUnitOfTheEdition) {
    // Both editions have a regulation R under different names, and unit lost points to a
    // regulation that does not exist. That unit gets no title hit, yet its body is still searched.
    // Unit x sits between the units of A to show that filtering by edition keeps the order of the
    // rest.
    const DoctrineCorpus corpus(
        {edition(q("A")), edition(q("B"))}, {regulation(q("R"), q("A"), q("선교 규정")), regulation(q("R"), q("B"), q("다른 이름"))},
        {unit(q("u1"), q("A"), q("R")), unit(q("u2"), q("A"), q("R")), unit(q("x"), q("B"), q("R"), {textBlock(q("b"), q("선교"))}),
         unit(q("u3"), q("A"), q("R")), unit(q("lost"), q("A"), q("R-missing"), {textBlock(q("c"), q("선교 본문"))})},
        {}, {});
    EXPECT_EQ(ids(find(corpus, "선교", 100, "A")),
              QStringList({q("u1:regulationTitle::0:2"), q("u2:regulationTitle::0:2"), q("u3:regulationTitle::0:2"),
                           q("lost:bodyText:c:0:2")}));
    // The first regulation with the ID names the units of B too.
    EXPECT_EQ(ids(find(corpus, "선교", 100, "B")), QStringList({q("x:regulationTitle::0:2"), q("x:bodyText:b:0:2")}));
}

TEST(DoctrineSearch, ExcerptsKeepTwentyFourUnitsAroundTheHit) {
    // Thirty units on each side exceed the 24 that are kept, so both cuts show.
    const QString before = QString(30, u'a'), after = QString(30, u'b');
    struct Row {
        const char* what;
        QString stored;
        const char* query;
        QString excerpt;
    };
    // With the emoji in front, the hit starts at 25 and the cut would fall at 1, inside the
    // surrogate pair, so it moves to 0. With the emoji behind, the hit ends at 3 and the cut at 27
    // splits the pair at 26, so it moves to 28 and leaves out the z.
    const Row rows[] = {
        {"middle of a long text", before + q("은혜") + after, "은혜", QString(24, u'a') + q("은혜") + QString(24, u'b')},
        {"near the start", q("xy은혜") + after, "은혜", q("xy은혜") + QString(24, u'b')},
        {"near the end", before + q("은혜z"), "은혜", QString(24, u'a') + q("은혜z")},
        {"kept as stored", q("The\n GRACE  of"), "grace of", q("The\n GRACE  of")},
        {"cut inside a pair moves outward at the start", q("\U0001F600") + QString(23, u'c') + q("HIT"), "hit",
         q("\U0001F600") + QString(23, u'c') + q("HIT")},
        {"cut inside a pair moves outward at the end", q("HIT") + QString(23, u'c') + q("\U0001F600z"), "hit",
         q("HIT") + QString(23, u'c') + q("\U0001F600")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto results = find(oneUnit({textBlock(q("b"), row.stored)}), row.query);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].excerpt, row.excerpt);
    }
}

TEST(DoctrineSearch, ResultsRoundTripThroughJson) {
    // A cell hit is used because it also fills the optional block, row and column.
    const auto results = find(oneUnit({tableBlock(q("t"), {{cell(q("x")), cell(q("장정"))}})}), "장정");
    ASSERT_EQ(results.size(), 1u);
    const auto tree = qm::json::parse(qm::json::write(results[0].toJson()));
    EXPECT_EQ(SearchResult::fromJson(qm::json::JsonNode(tree)), results[0]);
    EXPECT_EQ(results[0].id, q("U:tableCellText:t:0:1:0:2"));
}
