// The reader model's citation payload and how a citation is started.
#include "ReaderModelFixture.h"
#include "doctrine-ui/DoctrineCitationFlow.h"

using namespace doctrine;
using namespace doctrine::test;

namespace {

class ReaderCitation : public ReaderModelFixture {
protected:
    // A failed ASSERT in a helper leaves only the helper, so the test body would still run on
    // after a wrong unit was opened.
    void openA1() {
        loadModel();  // opens a1, the first entry of the 2025 edition
        ASSERT_EQ(currentUnitID(), QStringLiteral("a1"));
    }
    void select(const QString& block) { model.setSelectedCitationBlockID(ContentBlockID(block)); }
};

// Flattens each excluded block to "id|kind|name|reason", so one list comparison checks all four
// values and the order of the blocks.
QStringList readerCitationExcluded(const CitationPayload& p) {
    QStringList items;
    for (const auto& b : p.excludedComplexBlocks)
        items << b.id.rawValue() + QLatin1Char('|') + rawValue(b.kind) + QLatin1Char('|') + b.displayName +
                     QLatin1Char('|') + b.reason;
    return items;
}

QStringList readerCitationTitles(const CitationPayload& p) {
    QStringList titles;
    for (const auto& h : p.hierarchy) titles << h.id + QLatin1Char('|') + rawValue(h.kind) + QLatin1Char('|') + h.displayTitle;
    return titles;
}

}  // namespace

// With no block selected the payload covers the unit: heading, a1.p1 and a1.p2 are joined by
// single newlines in block order, and the table and attachment are reported as excluded. The
// hierarchy stops at the section, since no paragraph was chosen.
TEST_F(ReaderCitation, TheWholeUnitJoinsItsTextBlocksAndListsTheOthers) {
    openA1();
    const auto payload = model.citationPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->schemaVersion, 1);
    EXPECT_EQ(payload->unitID, ContentUnitID(QStringLiteral("a1")));
    // The heading is cited text; the attachment carries text but is left out.
    EXPECT_EQ(payload->exactRawText, QStringLiteral("제1장 총칙\n가나다라마\n둘째 문단"));
    EXPECT_EQ(readerCitationExcluded(*payload),
              (QStringList{QStringLiteral("a1.t|table|표|텍스트 인용에 포함되지 않음"),
                           QStringLiteral("a1.att|attachment|첨부 자료|텍스트 인용에 포함되지 않음")}));
    EXPECT_EQ(readerCitationTitles(*payload),
              (QStringList{QStringLiteral("c1|chapter|제1장"), QStringLiteral("s1|section|총칙")}));
    EXPECT_EQ(payload->edition.id, EditionID(QStringLiteral("e2025")));
    EXPECT_EQ(payload->regulation.id, RegulationID(QStringLiteral("reg")));
}

TEST_F(ReaderCitation, OneParagraphAddsItsLocatorAndTakesItsOwnSource) {
    ContentUnit u = readerUnitA1();
    // Index 3 is a1.p2 in readerUnitA1, so reordering the blocks there would give the source to
    // another block. The unit is added before openA1 so that the load reads the changed one.
    u.blocks[3].sourcePosition = SourcePosition{OfficialSource{QStringLiteral("다른 출처"), QStringLiteral("https://example.org/p2")},
                                                QStringLiteral("제1장 / 둘째 문단"), 4};
    source->addUnit(u);
    openA1();
    select(QStringLiteral("a1.p2"));
    const auto payload = model.citationPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->exactRawText, QStringLiteral("둘째 문단"));
    EXPECT_TRUE(payload->excludedComplexBlocks.empty());
    // The paragraph becomes a third level below chapter and section, with its block id as the id
    // and the locator from its source position as the title.
    EXPECT_EQ(readerCitationTitles(*payload),
              (QStringList{QStringLiteral("c1|chapter|제1장"), QStringLiteral("s1|section|총칙"),
                           QStringLiteral("a1.p2|paragraph|제1장 / 둘째 문단")}));
    EXPECT_EQ(payload->officialSource.title, QStringLiteral("다른 출처"));
    EXPECT_EQ(payload->officialSource.url, QStringLiteral("https://example.org/p2"));
}

// The first text ends in its own newline and the join adds one more, hence two newlines before the
// last text. The note without text adds neither an empty line nor an excluded entry.
TEST_F(ReaderCitation, TextIsJoinedUntrimmedAndBlocksWithoutTextAreSkippedSilently) {
    ContentUnit u = readerUnitA1();
    u.blocks = {textBlock(QStringLiteral("a1.x"), QStringLiteral("  앞 공백\n")),
                ContentBlock{ContentBlockID(QStringLiteral("a1.none")), ContentBlockKind::note, std::nullopt,
                             std::nullopt, std::nullopt, pos()},
                textBlock(QStringLiteral("a1.y"), QStringLiteral("끝 "), ContentBlockKind::listItem)};
    source->addUnit(u);
    openA1();
    const auto payload = model.citationPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->exactRawText, QStringLiteral("  앞 공백\n\n끝 "));
    EXPECT_TRUE(payload->excludedComplexBlocks.empty());
}

TEST_F(ReaderCitation, NothingCanBeCitedInTheseCases) {
    openA1();
    // An excluded kind of block gives no payload when it is the whole selection, although the unit
    // around it can be cited.
    select(QStringLiteral("a1.t"));  // a table alone
    EXPECT_FALSE(model.citationPayload());
    select(QStringLiteral("no-such-block"));
    EXPECT_FALSE(model.citationPayload());
    // Clearing the selection must bring the payload back; this shows that the refusals further
    // down come from the missing edition or regulation and not from a leftover selection.
    model.setSelectedCitationBlockID(std::nullopt);
    ASSERT_TRUE(model.citationPayload());
    model.setEditions({edition(QStringLiteral("e2023"), 2023)});  // the unit's edition is gone
    EXPECT_FALSE(model.citationPayload());
    // The edition is restored first, so the empty regulation list is the only thing missing in the
    // next check.
    model.setEditions({edition(QStringLiteral("e2025"), 2025)});
    model.setRegulations({});
    EXPECT_FALSE(model.citationPayload());
    model.setCurrentUnit(std::nullopt);
    EXPECT_FALSE(model.citationPayload());
}

// Starts a second citation while the first is still in preview. The host must see ticket 1
// cancelled before the second prepare, and the second payload must hold the paragraph alone
// instead of the whole unit.
TEST_F(ReaderCitation, CitingDismissesRecordsTheSelectionThenPrepares) {
    openA1();
    qm::waitFor(model.prepareCitation(std::nullopt));
    ASSERT_EQ(model.citation().phase(), DoctrineCitationPhase::preview);
    qm::waitFor(model.prepareCitation(ContentBlockID(QStringLiteral("a1.p1"))));
    // The first preview's ticket went back before the paragraph was prepared.
    EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1", "prepare"}));
    EXPECT_EQ(model.selectedCitationBlockID(), OptionalContentBlockID(ContentBlockID(QStringLiteral("a1.p1"))));
    ASSERT_EQ(host->preparedPayloads.size(), 2u);
    EXPECT_EQ(host->preparedPayloads[1].exactRawText, QStringLiteral("가나다라마"));
}

// After deactivate the chosen block is still remembered, but the call ends before it reaches the
// host, so the log stays empty and the phase stays idle.
TEST_F(ReaderCitation, AnInactiveModelOnlyRecordsTheSelection) {
    openA1();
    model.deactivate();
    qm::waitFor(model.prepareCitation(ContentBlockID(QStringLiteral("a1.p2"))));
    EXPECT_EQ(model.selectedCitationBlockID(), OptionalContentBlockID(ContentBlockID(QStringLiteral("a1.p2"))));
    EXPECT_TRUE(host->log.isEmpty());
    EXPECT_EQ(model.citation().phase(), DoctrineCitationPhase::idle);
}

TEST_F(ReaderCitation, SelectingAnEditionOrOpeningAUnitEndsTheCitation) {
    openA1();
    qm::waitFor(model.prepareCitation(ContentBlockID(QStringLiteral("a1.p1"))));
    // Connected after the prepare, so the count covers only the signals sent while a2 is opened.
    // The test asks for at least one and does not fix the number.
    int announced = 0;
    QObject::connect(&model, &DoctrineDisciplineModel::citationChanged, [&] { ++announced; });
    openUnit(QStringLiteral("a2"));
    EXPECT_GT(announced, 0);
    EXPECT_FALSE(model.citation().isPresented());
    EXPECT_FALSE(model.selectedCitationBlockID());
    // Ticket 1 is cancelled exactly once, and opening the new unit prepares nothing by itself.
    EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1"}));
}
