// The corpus lookups and the validator: every code in checking order with its exact
// message and path, the skip rules, and the first-in-array-order rules.
#include "DoctrineBuilders.h"
#include "doctrine-core/CorpusValidator.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;
using Code = CorpusValidationIssue::Code;

namespace {

// One issue as the validator should report it. The path is the id of the offending record itself:
// for a block the block's id, not that of the unit around it.
struct Expected {
    Code code;
    const char* path;
    const char* message;
};

// Compares position by position, so the order of the issues is part of the contract, not just
// their presence.
void expectIssues(const DoctrineCorpus& corpus, const std::vector<Expected>& expected) {
    const auto issues = CorpusValidator::issues(corpus);
    // A fatal failure leaves this helper but not the calling test. It has to come before the loop,
    // which would otherwise index past a shorter issue list.
    ASSERT_EQ(issues.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(issues[i].code, expected[i].code);
        EXPECT_EQ(issues[i].path, QString::fromUtf8(expected[i].path));
        EXPECT_EQ(issues[i].message, QString::fromUtf8(expected[i].message));
    }
}


}  // namespace

// Duplicates are reported first, collection by collection: editions, regulations, units, contents
// entries, crosswalks. References follow in the same order of collections, and within one
// collection the issues follow the array. A check moved elsewhere in the validator therefore
// breaks this test even if it finds the same faults.
TEST(CorpusValidator, EveryCodeInCheckingOrderWithItsMessage) {
    // U2 repeats block B1 of U1, which is a duplicate across units. U3 has neither a known edition
    // nor a known regulation and gets two issues, but its B1 is not reported, as its blocks are
    // skipped. U4 lies in E2 while R1 lies in E1, which shares the code missingRegulation but has
    // its own message. The first C1 names U2 as a source although U2 belongs to E2, not E1.
    const DoctrineCorpus corpus(
        {edition(q("E1")), edition(q("E2")), edition(q("E1"))},
        {regulation(q("R1"), q("E1")), regulation(q("R2"), q("E2")), regulation(q("R1"), q("E1")), regulation(q("R3"), q("EX"))},
        {unit(q("U1"), q("E1"), q("R1"), {textBlock(q("B1"), q("본문")), ContentBlock{ContentBlockID(q("B2")), ContentBlockKind::note, std::nullopt, std::nullopt, std::nullopt, pos()}}),
         unit(q("U2"), q("E2"), q("R2"), {textBlock(q("B1"), q("다시"))}),
         unit(q("U1"), q("E1"), q("R1")),
         unit(q("U3"), q("EX"), q("R9"), {textBlock(q("B1"), q("건너뜀"))}),
         unit(q("U4"), q("E2"), q("R1"))},
        {toc(q("T1"), q("U1")), toc(q("T1"), q("U2")), toc(q("T2"), q("UX"))},
        {crosswalk(q("C1"), q("E1"), q("E2"), {q("U2")}, {}, {ComparisonChange::modified}),
         crosswalk(q("C1"), q("E1"), q("E2"), {}, {}, {}, CrosswalkReviewStatus::reviewed),
         crosswalk(q("C2"), q("E1"), q("E2"), {q("U1")}, {q("U2")}, {ComparisonChange::added})});
    // C1 appears three times for different reasons: once for the repeated id, once for the first
    // record's source unit, and once for the second record, which is reviewed without evidence.
    // Repeated records are thus still checked individually. C2 lists units on both sides and is
    // still refused for added, so that rule looks at status and changes, not at the lists.
    expectIssues(corpus, {
                             {Code::duplicateEditionID, "E1", "Duplicate edition ID."},
                             {Code::duplicateRegulationID, "R1", "Duplicate regulation ID."},
                             {Code::duplicateUnitID, "U1", "Duplicate unit ID."},
                             {Code::duplicateTOCID, "T1", "Duplicate TOC ID."},
                             {Code::duplicateCrosswalkID, "C1", "Duplicate crosswalk ID."},
                             {Code::missingEdition, "R3", "Regulation refers to a missing edition."},
                             {Code::invalidBlockPayload, "B2", "Block payload does not match its kind."},
                             {Code::duplicateBlockID, "B1", "Block ID is not globally unique."},
                             {Code::missingEdition, "U3", "Unit refers to a missing edition."},
                             {Code::missingRegulation, "U3", "Unit refers to a missing regulation."},
                             {Code::missingRegulation, "U4", "Unit and regulation editions differ."},
                             {Code::missingTOCUnit, "T2", "TOC entry refers to a missing unit."},
                             {Code::invalidCrosswalkReference, "C1", "Crosswalk edition or unit ownership is invalid."},
                             {Code::reviewedCrosswalkWithoutEvidence, "C1", "Reviewed crosswalk requires source evidence."},
                             {Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted, "C2",
                              "Unreviewed unmatched content must remain reviewRequired, not added/deleted."},
                         });
}

// Lookups with default ids must find nothing rather than match something by accident. Each has its
// own way to say so: an empty list, an empty optional and a null pointer.
TEST(CorpusValidator, EmptyCorpusIsSoundAndHasNothing) {
    const DoctrineCorpus empty;
    EXPECT_TRUE(CorpusValidator::issues(empty).empty());
    EXPECT_TRUE(empty.tableOfContents(EditionID()).empty());
    EXPECT_FALSE(empty.comparison(CrosswalkID()));
    EXPECT_EQ(empty.unit(ContentUnitID()), nullptr);
    // Five present but empty arrays decode to the same value as a default corpus.
    EXPECT_EQ(DoctrineCorpus::decode(R"({"editions":[],"regulations":[],"units":[],"tableOfContents":[],"crosswalks":[]})"), empty);
}

// Three records with one id give two issues, as the first is taken as the original. Regulation R
// still finds edition E, so a repeated id does not also lead to missingEdition further on.
TEST(CorpusValidator, EachRepeatAfterTheFirstIsOneIssueAndLaterChecksSeeTheID) {
    const DoctrineCorpus corpus({edition(q("E")), edition(q("E")), edition(q("E"))}, {regulation(q("R"), q("E"))},
                                {unit(q("U"), q("E"), q("R"))}, {}, {});
    expectIssues(corpus, {{Code::duplicateEditionID, "E", "Duplicate edition ID."},
                          {Code::duplicateEditionID, "E", "Duplicate edition ID."}});
}

// The same syllable is written once as a single code point and once as two. As ids they count as
// the same, so the second edition is a duplicate even though the strings hold different code
// units.
TEST(CorpusValidator, DuplicatesAreFoundUnderCanonicalEquivalence) {
    const QString composed = QStringLiteral("\uAC00"), decomposed = QStringLiteral("\u1100\u1161");
    const DoctrineCorpus corpus({edition(composed), edition(decomposed)}, {}, {}, {}, {});
    const auto issues = CorpusValidator::issues(corpus);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].code, Code::duplicateEditionID);
    // QString compares code units, so this line can tell the two spellings apart, where comparing
    // ids could not.
    EXPECT_EQ(issues[0].path, decomposed);  // the later record's own text
}

// U1 holds a repeated block B and a paragraph P without payload, yet the missing regulation is the
// sole issue. B is not remembered from the skipped unit either; otherwise the B in U2 would be
// reported as a duplicate.
TEST(CorpusValidator, UnitWithoutRegulationHasItsBlocksSkippedAndNotRemembered) {
    const DoctrineCorpus corpus(
        {edition(q("E"))}, {regulation(q("R"), q("E"))},
        {unit(q("U1"), q("E"), q("R-missing"),
              {textBlock(q("B"), q("a")), textBlock(q("B"), q("b")),
               ContentBlock{ContentBlockID(q("P")), ContentBlockKind::paragraph, std::nullopt, std::nullopt, std::nullopt, pos()}}),
         unit(q("U2"), q("E"), q("R"), {textBlock(q("B"), q("c"))})},
        {}, {});
    expectIssues(corpus, {{Code::missingRegulation, "U1", "Unit refers to a missing regulation."}});
}

// The counterpart to the skip rule above: a regulation that exists in another edition is an issue,
// but the unit's blocks are still examined. Block T passes, while X is a table that carries an
// image as well and is refused.
TEST(CorpusValidator, RegulationOfAnotherEditionStillChecksTheBlocks) {
    const DoctrineCorpus corpus(
        {edition(q("E1")), edition(q("E2"))}, {regulation(q("R"), q("E2")), regulation(q("R"), q("E1"))},
        {unit(q("U"), q("E1"), q("R"), {tableBlock(q("T"), {{cell(q("A"))}}), ContentBlock{ContentBlockID(q("X")), ContentBlockKind::table, std::nullopt, TableContent{}, ImageContent{q("a.png"), q("alt"), std::nullopt}, pos()}})},
        {}, {});
    // The first regulation named R decides; its edition differs from the unit's.
    expectIssues(corpus, {{Code::duplicateRegulationID, "R", "Duplicate regulation ID."},
                          {Code::missingRegulation, "U", "Unit and regulation editions differ."},
                          {Code::invalidBlockPayload, "X", "Block payload does not match its kind."}});
}

// The payload that belongs to the kind has to be present, and one that belongs to another kind
// must be absent. What a payload contains is not looked at.
TEST(CorpusValidator, PayloadRuleCountsPresenceOnly) {
    struct Row {
        ContentBlock block;
        bool valid;
    };
    // Row a holds an empty text and row e a table without rows; both are present and therefore
    // valid. Raw text may stand beside an image, as in c, or beside a table, as in e, but it
    // cannot replace the image that d lacks. Row f has the text a heading needs and fails because
    // of the extra table.
    const Row rows[] = {
        {textBlock(q("a"), QString()), true},
        {ContentBlock{ContentBlockID(q("b")), ContentBlockKind::paragraph, std::nullopt, std::nullopt, std::nullopt, pos()}, false},
        {ContentBlock{ContentBlockID(q("c")), ContentBlockKind::image, q("설명"), std::nullopt, ImageContent{q("i.png"), q("alt"), std::nullopt}, pos()}, true},
        {ContentBlock{ContentBlockID(q("d")), ContentBlockKind::image, std::nullopt, std::nullopt, std::nullopt, pos()}, false},
        {tableBlock(q("e"), {}, q("표")), true},
        {ContentBlock{ContentBlockID(q("f")), ContentBlockKind::heading, q("제목"), TableContent{}, std::nullopt, pos()}, false},
        {ContentBlock{ContentBlockID(q("g")), ContentBlockKind::attachment, q("붙임"), std::nullopt, std::nullopt, pos()}, true},
    };
    for (const auto& row : rows) {
        // Names the row by its block id in a failure message, as the rows carry no description.
        SCOPED_TRACE(row.block.id.rawValue().toStdString());
        // Everything around the block is sound, so an issue can only come from the block. The
        // regulation matters most: without it the unit's blocks would be skipped, and the invalid
        // rows would fail for the wrong reason.
        const DoctrineCorpus corpus({edition(q("E"))}, {regulation(q("R"), q("E"))}, {unit(q("U"), q("E"), q("R"), {row.block})}, {}, {});
        EXPECT_EQ(CorpusValidator::issues(corpus).empty(), row.valid);
    }
}

// U exists twice, first in edition B and then in A. Ownership goes by the first record, so C1,
// which expects U in A, is refused, while C2, which expects it in B, passes. Naming V twice in C2
// is no issue.
TEST(CorpusValidator, TheFirstUnitWithAnIDDecidesCrosswalkOwnership) {
    // C3 lists no units and fails through its unknown edition Z alone. C4 has an unknown unit on
    // each side and still gives one issue, so the reference check reports once per crosswalk,
    // however many references are broken. Evidence is supplied throughout to keep the review rules
    // silent.
    const DoctrineCorpus corpus(
        {edition(q("A")), edition(q("B"))}, {regulation(q("RA"), q("A")), regulation(q("RB"), q("B"))},
        {unit(q("U"), q("B"), q("RB")), unit(q("U"), q("A"), q("RA")), unit(q("V"), q("B"), q("RB"))}, {},
        {crosswalk(q("C1"), q("A"), q("B"), {q("U")}, {q("V")}, {}, CrosswalkReviewStatus::reviewed, {evidence()}),
         crosswalk(q("C2"), q("B"), q("B"), {q("U")}, {q("V"), q("V")}, {}, CrosswalkReviewStatus::reviewed, {evidence()}),
         crosswalk(q("C3"), q("A"), q("Z"), {}, {}, {ComparisonChange::moved}, CrosswalkReviewStatus::reviewed, {evidence()}),
         crosswalk(q("C4"), q("A"), q("B"), {q("nothing")}, {q("missing")}, {}, CrosswalkReviewStatus::reviewed, {evidence()})});
    expectIssues(corpus, {{Code::duplicateUnitID, "U", "Duplicate unit ID."},
                          {Code::invalidCrosswalkReference, "C1", "Crosswalk edition or unit ownership is invalid."},
                          {Code::invalidCrosswalkReference, "C3", "Crosswalk edition or unit ownership is invalid."},
                          {Code::invalidCrosswalkReference, "C4", "Crosswalk edition or unit ownership is invalid."}});
}

// Two rules are tried here: a reviewed crosswalk needs evidence, and one still awaiting review may
// not claim added or deleted.
TEST(CorpusValidator, ReviewRulesOfCrosswalks) {
    struct Row {
        EditionCrosswalk c;
        std::vector<Code> codes;
    };
    // Rows without a status await review. Added or deleted is refused there even beside another
    // change such as split, and even with no units listed; the same added passes once it is
    // reviewed with evidence. The last row breaks two rules at once through the unknown edition X,
    // and the reference issue comes before the review issue.
    const Row rows[] = {
        {crosswalk(q("c"), q("A"), q("B"), {q("a1")}, {}, {ComparisonChange::added}), {Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted}},
        {crosswalk(q("c"), q("A"), q("B"), {}, {}, {ComparisonChange::deleted, ComparisonChange::split}), {Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted}},
        {crosswalk(q("c"), q("A"), q("B"), {q("a1")}, {}, {ComparisonChange::added}, CrosswalkReviewStatus::reviewed, {evidence()}), {}},
        {crosswalk(q("c"), q("A"), q("B"), {}, {}, {}, CrosswalkReviewStatus::reviewed), {Code::reviewedCrosswalkWithoutEvidence}},
        {crosswalk(q("c"), q("A"), q("B"), {}, {}, {ComparisonChange::reviewRequired}), {}},
        {crosswalk(q("c"), q("A"), q("X"), {q("a1")}, {}, {ComparisonChange::added}),
         {Code::invalidCrosswalkReference, Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted}},
    };
    for (const auto& row : rows) {
        // Editions A and B exist and a1 belongs to A, so apart from the row with X no reference
        // issue can mix with the review codes.
        const DoctrineCorpus corpus({edition(q("A")), edition(q("B"))}, {regulation(q("R"), q("A"))},
                                    {unit(q("a1"), q("A"), q("R"))}, {}, {row.c});
        std::vector<Code> codes;
        for (const auto& i : CorpusValidator::issues(corpus)) codes.push_back(i.code);
        EXPECT_EQ(codes, row.codes);
    }
}

// An entry belongs to an edition if some unit with its id lies in that edition. The unit shared
// exists in A and in B, so t3 is listed in both contents, while t4 points to no unit and is listed
// in neither. Entries keep their order in the corpus.
TEST(DoctrineCorpusLookups, ContentsGoByTheEditionOfEveryUnitWithTheID) {
    const DoctrineCorpus corpus(
        {edition(q("A")), edition(q("B"))}, {},
        {unit(q("u1"), q("A"), q("R")), unit(q("u2"), q("B"), q("R")), unit(q("shared"), q("A"), q("R")), unit(q("shared"), q("B"), q("R"))},
        {toc(q("t1"), q("u2")), toc(q("t2"), q("u1"), 1), toc(q("t3"), q("shared")), toc(q("t4"), q("gone"))}, {});
    // Reduces entries to their ids, so that one comparison covers both the selection and its
    // order.
    auto ids = [](const std::vector<TableOfContentsEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.id;
        return out;
    };
    EXPECT_EQ(ids(corpus.tableOfContents(EditionID(q("A")))), QStringList({q("t2"), q("t3")}));
    EXPECT_EQ(ids(corpus.tableOfContents(EditionID(q("B")))), QStringList({q("t1"), q("t3")}));
    EXPECT_TRUE(corpus.tableOfContents(EditionID(q("C"))).empty());
    ASSERT_NE(corpus.unit(ContentUnitID(q("shared"))), nullptr);
    // A lookup by id alone has to choose one record and takes the first, in A, whereas the
    // contents above consider both.
    EXPECT_EQ(corpus.unit(ContentUnitID(q("shared")))->editionID, EditionID(q("A")));
    EXPECT_EQ(corpus.unit(ContentUnitID(q("none"))), nullptr);
}

// The crosswalk names a2, unknown, a1. The result holds a2 and then a1, in the crosswalk's order
// and not that of the corpus, and the unknown id is left out without an error. Ids listed twice
// are resolved twice, so b1 gives two target units.
TEST(DoctrineCorpusLookups, ComparisonResolvesListedUnitsInOrderAndSkipsUnknownOnes) {
    const DoctrineCorpus corpus(
        {edition(q("A")), edition(q("B"))}, {},
        {unit(q("a1"), q("A"), q("R"), {textBlock(q("x1"), q("첫째"))}), unit(q("a2"), q("A"), q("R")),
         unit(q("b1"), q("B"), q("R")), unit(q("a1"), q("B"), q("R"), {textBlock(q("x2"), q("나중"))})},
        {},
        {crosswalk(q("C"), q("A"), q("B"), {q("a2"), q("unknown"), q("a1")}, {q("b1"), q("b1")}, {ComparisonChange::moved},
                   CrosswalkReviewStatus::reviewed, {evidence()}),
         crosswalk(q("C"), q("B"), q("A"), {}, {}, {}, CrosswalkReviewStatus::reviewed, {evidence()})});
    // An unknown crosswalk gives an empty optional. That differs from a crosswalk whose units are
    // unknown, which still gives a result.
    EXPECT_FALSE(corpus.comparison(CrosswalkID(q("nope"))));
    const auto result = corpus.comparison(CrosswalkID(q("C")));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->sourceUnits.size(), 2u);
    EXPECT_EQ(result->sourceUnits[0].id, ContentUnitID(q("a2")));
    EXPECT_EQ(result->sourceUnits[1].editionID, EditionID(q("A")));  // the first a1 in corpus order
    ASSERT_EQ(result->targetUnits.size(), 2u);
    // Two crosswalks are called C. The second has no changes, so finding moved here shows that the
    // first one was used.
    EXPECT_EQ(result->changes, (ComparisonChangeSet{ComparisonChange::moved}));
    EXPECT_EQ(result->reviewStatus, CrosswalkReviewStatus::reviewed);
    EXPECT_EQ(result->evidence.size(), 1u);
}

// The unit carries a text, a table with a cell of span 2 and an image with a caption, so each
// payload form passes through encoding and decoding. A field lost on either way would break the
// equality.
TEST(DoctrineCorpusJson, CorpusRoundTripsThroughItsFileForm) {
    const DoctrineCorpus corpus(
        {edition(q("A"))}, {regulation(q("R"), q("A"))},
        {unit(q("u"), q("A"), q("R"), {textBlock(q("b"), q("본문")), tableBlock(q("t"), {{cell(q("A"), 2), cell(q("B"))}, {cell(q("C"))}}), imageBlock(q("i"), q("그림"), q("캡션"))})},
        {toc(q("t1"), q("u"))},
        {crosswalk(q("C"), q("A"), q("A"), {q("u")}, {q("u")}, {ComparisonChange::split, ComparisonChange::merged},
                   CrosswalkReviewStatus::reviewed, {evidence()})});
    EXPECT_EQ(DoctrineCorpus::decode(corpus.encode()), corpus);
    // Source and target edition may be the same, and so may the units on both sides: this
    // crosswalk leads from A to A with u on each.
    EXPECT_TRUE(CorpusValidator::issues(corpus).empty());
}
