// Opening units, scroll requests, recent items and reading positions of the reader model.
#include "ReaderModelFixture.h"

using namespace doctrine;
using namespace doctrine::test;
using namespace std::chrono_literals;

namespace {

// The tests share one reader model with a faked source, store, clock and sleeper. A test first
// seeds the store or the source, then calls loadModel, which already opens a unit, records it and
// saves. Counts of saves and unit calls are therefore taken or cleared after loading. Gates hold
// back a fetch so that a newer opening can overtake it, and the sleeper moves only when a test
// advances it, which makes the save delay exact to the millisecond.
class ReaderNavigation : public ReaderModelFixture {};

// Every hit names unit a1 of e2025, even where a test opens a2 with it; the unit to open is passed
// to openUnit separately. An omitted block, range or component stays unset in the match location,
// which is how the cases tell "not given" from an offset of 0.
SearchResult readerHit(SearchMatchKind kind, std::optional<QString> block, std::optional<TextOffsetRange> range,
                       std::optional<QString> component = std::nullopt) {
    SearchResult r;
    r.id = QStringLiteral("hit");
    r.editionID = EditionID(QStringLiteral("e2025"));
    r.regulationID = RegulationID(QStringLiteral("reg"));
    r.unitID = ContentUnitID(QStringLiteral("a1"));
    r.matchLocation.kind = kind;
    if (block) r.matchLocation.blockID = ContentBlockID(*block);
    r.matchLocation.originalTextRange = range;
    r.matchLocation.hierarchyComponentID = component;
    r.excerpt = QStringLiteral("…");
    return r;
}

}  // namespace

// Nothing is stored beforehand, so loading falls to the first entry, a1, and has no position to
// scroll to. That opening already counts as a reading: it becomes the single recent item, the
// last-read position without a block, and exactly one save.
TEST_F(ReaderNavigation, LoadOpensTheFirstEntryAtItsTopAndRecordsIt) {
    loadModel();
    EXPECT_EQ(model.selectedEditionID(), OptionalEditionID(EditionID(QStringLiteral("e2025"))));
    EXPECT_EQ(currentUnitID(), QStringLiteral("a1"));
    EXPECT_FALSE(model.readerScrollRequest().has_value());
    EXPECT_FALSE(model.requestedScrollTarget().has_value());
    EXPECT_EQ(recentIDs(), QStringList{QStringLiteral("a1")});
    ASSERT_FALSE(model.library().recent.empty());
    EXPECT_EQ(model.library().recent.front().openedAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(storedLastRead(QStringLiteral("e2025")), lastRead(QStringLiteral("e2025"), QStringLiteral("a1")));
    EXPECT_EQ(model.libraryTitles().at(ContentUnitID(QStringLiteral("a1"))), QStringLiteral("제1장 › 총칙"));
    ASSERT_EQ(store->saves.size(), 1u);
    EXPECT_EQ(store->saves.back(), model.library());
    EXPECT_EQ(model.tab(), DoctrineReaderTab::reader);
}

// The block, range and component are what the hit carries. The target, exactBlock and offset are
// what the scroll request should hold, and the last two fields are what the last-read position
// should keep. The two groups differ: a table cell stores its block but no offset, and a title
// match stores neither.
struct MatchKindCase {
    const char* name;
    SearchMatchKind kind;
    std::optional<QString> block;
    std::optional<TextOffsetRange> range;
    std::optional<QString> component;
    std::optional<QString> target;  // none: no request at all
    std::optional<QString> exactBlock;
    std::optional<int64_t> offset;
    std::optional<QString> storedBlock;
    std::optional<int64_t> storedOffset;
};

// Each case opens a1 twice, first with a regulation-title hit that leaves a request and a running
// programmatic scroll behind, then with the hit under test. Whatever is seen afterwards must come
// from the second opening.
TEST_F(ReaderNavigation, EachMatchKindAsksForItsOwnScroll) {
    // The start of the range becomes the offset for body text only: {2, 1} in a1.p1 gives offset
    // 2, while the ranges of title and cell hits are dropped. An exact block is expected only for
    // body text in a paragraph; the heading a1.h still gets offset 1 but no exact block. A block
    // the unit lacks is still asked for and stored as given.
    const std::vector<MatchKindCase> cases{
        {"body text in a paragraph", SearchMatchKind::bodyText, QStringLiteral("a1.p1"), TextOffsetRange{2, 1},
         std::nullopt, QStringLiteral("a1.p1"), QStringLiteral("a1.p1"), 2, QStringLiteral("a1.p1"), 2},
        {"body text in a heading", SearchMatchKind::bodyText, QStringLiteral("a1.h"), TextOffsetRange{1, 2},
         std::nullopt, QStringLiteral("a1.h"), std::nullopt, 1, QStringLiteral("a1.h"), 1},
        {"body text without a block", SearchMatchKind::bodyText, std::nullopt, TextOffsetRange{0, 1}, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"body text in a block the unit lacks", SearchMatchKind::bodyText, QStringLiteral("gone"),
         TextOffsetRange{3, 1}, std::nullopt, QStringLiteral("gone"), std::nullopt, 3, QStringLiteral("gone"), 3},
        {"hierarchy title", SearchMatchKind::hierarchyTitle, std::nullopt, TextOffsetRange{0, 2},
         QStringLiteral("c1"), QStringLiteral("heading:c1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"hierarchy title without a component", SearchMatchKind::hierarchyTitle, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"regulation title", SearchMatchKind::regulationTitle, std::nullopt, TextOffsetRange{0, 2}, std::nullopt,
         QStringLiteral("regulation"), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"table cell", SearchMatchKind::tableCellText, QStringLiteral("a1.t"), TextOffsetRange{0, 1}, std::nullopt,
         QStringLiteral("a1.t"), std::nullopt, std::nullopt, QStringLiteral("a1.t"), std::nullopt},
        {"table cell naming a text block is still not exact", SearchMatchKind::tableCellText, QStringLiteral("a1.p1"),
         TextOffsetRange{1, 1}, std::nullopt, QStringLiteral("a1.p1"), std::nullopt, std::nullopt,
         QStringLiteral("a1.p1"), std::nullopt},
    };
    loadModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier request must not survive a match that asks for none.
        openUnit(QStringLiteral("a1"), readerHit(SearchMatchKind::regulationTitle, std::nullopt, std::nullopt));
        // The generation of this first request is the lower bound for the next one, so a leftover
        // request cannot pass for a new one even when both have the target "regulation".
        const int64_t before = model.readerScrollRequest()->generation;
        model.beginProgrammaticScroll(before);
        ASSERT_TRUE(model.programmaticScrollGeneration().has_value());

        // The unit is already open here, so this also covers a hit inside the unit that is being
        // read.
        openUnit(QStringLiteral("a1"), readerHit(c.kind, c.block, c.range, c.component));
        EXPECT_EQ(model.requestedScrollTarget(), c.target);
        if (c.target) {
            ASSERT_TRUE(model.readerScrollRequest().has_value());
            const auto& request = *model.readerScrollRequest();
            EXPECT_EQ(request.targetID, *c.target);
            EXPECT_GT(request.generation, before);
            EXPECT_EQ(request.rawTextBlockID,
                      c.exactBlock ? std::optional<ContentBlockID>(ContentBlockID(*c.exactBlock)) : std::nullopt);
            EXPECT_EQ(request.originalUTF16Offset, c.offset);
        } else {
            // With no target, the programmatic scroll begun above has to end as well. While one is
            // running, position reports are ignored, and there would be no request left whose
            // completion could end it.
            EXPECT_FALSE(model.readerScrollRequest().has_value());
            EXPECT_FALSE(model.programmaticScrollGeneration().has_value());
        }
        // The highlight is set for each kind of match, including those that lead to no scroll.
        EXPECT_EQ(model.highlight()->matchLocation.kind, c.kind);
        EXPECT_EQ(storedLastRead(QStringLiteral("e2025")),
                  lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), c.storedBlock, c.storedOffset));
    }
}

// The title hit leaves a request and a begun scroll behind on a2 itself, so the second opening of
// the same unit has something to clear.
TEST_F(ReaderNavigation, OpeningWithoutMatchOrPositionClearsTheRequestAndTheProgrammaticScroll) {
    loadModel();
    openUnit(QStringLiteral("a2"), readerHit(SearchMatchKind::regulationTitle, std::nullopt, std::nullopt));
    model.beginProgrammaticScroll(model.readerScrollRequest()->generation);
    // a2's stored position names no block: it restores to no target.
    DoctrineUserLibraryState cleared = model.library();
    // Emptying the stored positions leaves the next opening of a2 with neither a match nor a
    // position, the one combination in which there is nothing to scroll to.
    cleared.lastReadByEdition.clear();
    model.setLibrary(cleared);
    openUnit(QStringLiteral("a2"));
    EXPECT_FALSE(model.readerScrollRequest().has_value());
    EXPECT_FALSE(model.requestedScrollTarget().has_value());
    EXPECT_FALSE(model.programmaticScrollGeneration().has_value());
}

// An offset of 99 lies beyond the text of a2.p1. The block is still good, so the request keeps it
// as its target and exact block and loses only the offset, and the stored position is rewritten
// without the offset too.
TEST_F(ReaderNavigation, AStoredOffsetPastTheTextRestoresToTheBlockWithoutOffset) {
    store->stored.lastReadByEdition.insert_or_assign(
        EditionID(QStringLiteral("e2025")),
        lastRead(QStringLiteral("e2025"), QStringLiteral("a2"), QStringLiteral("a2.p1"), 99));
    loadModel();
    EXPECT_EQ(currentUnitID(), QStringLiteral("a2"));
    ASSERT_TRUE(model.readerScrollRequest().has_value());
    EXPECT_EQ(model.readerScrollRequest()->targetID, QStringLiteral("a2.p1"));
    EXPECT_EQ(model.readerScrollRequest()->rawTextBlockID, std::optional<ContentBlockID>(ContentBlockID(QStringLiteral("a2.p1"))));
    EXPECT_EQ(model.readerScrollRequest()->originalUTF16Offset, std::nullopt);
    EXPECT_EQ(storedLastRead(QStringLiteral("e2025")),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a2"), QStringLiteral("a2.p1")));
}

// The position is either kept, stripped of its offset, or dropped whole. It is dropped when
// edition, regulation, unit or block does not fit the unit, and stripped when just the offset is
// unusable.
TEST_F(ReaderNavigation, NormalizedReanchorsOrDropsAStoredPosition) {
    struct Case {
        const char* name;
        std::optional<DoctrineLastReadPosition> stored;
        std::optional<DoctrineLastReadPosition> expected;
    };
    const QString e = QStringLiteral("e2025"), a1 = QStringLiteral("a1");
    // The paragraph a1.p1 is 5 units long, so 5, the place after its last character, is still
    // valid, while 6 and -1 lose the offset. Headings, attachments and the table keep their block
    // but never an offset, even one as small as 0 or 1. An offset without a block has nothing to
    // count from and goes as well.
    const std::vector<Case> cases{
        {"none", std::nullopt, std::nullopt},
        {"another unit", lastRead(e, QStringLiteral("a2")), std::nullopt},
        {"another edition", lastRead(QStringLiteral("e2023"), a1), std::nullopt},
        {"another regulation",
         DoctrineLastReadPosition{EditionID(e), RegulationID(QStringLiteral("other")), ContentUnitID(a1), std::nullopt,
                                  std::nullopt},
         std::nullopt},
        {"no block keeps no offset", lastRead(e, a1, std::nullopt, 3), lastRead(e, a1)},
        {"a block the unit lacks", lastRead(e, a1, QStringLiteral("gone"), 1), std::nullopt},
        {"offset inside", lastRead(e, a1, QStringLiteral("a1.p1"), 3), lastRead(e, a1, QStringLiteral("a1.p1"), 3)},
        {"offset at the end", lastRead(e, a1, QStringLiteral("a1.p1"), 5), lastRead(e, a1, QStringLiteral("a1.p1"), 5)},
        {"offset past the end", lastRead(e, a1, QStringLiteral("a1.p1"), 6), lastRead(e, a1, QStringLiteral("a1.p1"))},
        {"negative offset", lastRead(e, a1, QStringLiteral("a1.p1"), -1), lastRead(e, a1, QStringLiteral("a1.p1"))},
        {"heading", lastRead(e, a1, QStringLiteral("a1.h"), 1), lastRead(e, a1, QStringLiteral("a1.h"))},
        {"attachment", lastRead(e, a1, QStringLiteral("a1.att"), 1), lastRead(e, a1, QStringLiteral("a1.att"))},
        {"table without text", lastRead(e, a1, QStringLiteral("a1.t"), 0), lastRead(e, a1, QStringLiteral("a1.t"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoctrineDisciplineModel::normalized(c.stored, readerUnitA1()), c.expected);
    }
}

// Changing edition normally has a position to restore, here b2. When the change is caused by
// opening b1, that unit was asked for explicitly and must win.
TEST_F(ReaderNavigation, AUnitOfAnotherEditionSwitchesWithoutRestoringThatEditionsPosition) {
    store->stored.lastReadByEdition.insert_or_assign(EditionID(QStringLiteral("e2023")),
                                                     lastRead(QStringLiteral("e2023"), QStringLiteral("b2")));
    loadModel();
    // Loading has fetched units of its own; clearing the list leaves just the calls of the opening
    // under test.
    source->unitCalls.clear();
    openUnit(QStringLiteral("b1"));
    EXPECT_EQ(model.selectedEditionID(), OptionalEditionID(EditionID(QStringLiteral("e2023"))));
    EXPECT_EQ(currentUnitID(), QStringLiteral("b1"));
    // The first call finds out which edition b1 belongs to, the second follows once that edition
    // is selected. A restored position would show up here as a call for b2.
    EXPECT_EQ(source->unitCalls, (QStringList{QStringLiteral("b1"), QStringLiteral("b1")}));
    ASSERT_EQ(model.toc().size(), 2u);
    EXPECT_EQ(model.toc().front().unitID, ContentUnitID(QStringLiteral("b1")));
    // The seeded entry for b2 is replaced, since the opening of b1 is now the last reading in
    // e2023.
    EXPECT_EQ(storedLastRead(QStringLiteral("e2023")), lastRead(QStringLiteral("e2023"), QStringLiteral("b1")));
}

// Opening b1 first makes e2023 the selected edition. The opening of a1 is then held at its first
// fetch, before it could select e2025, while b2 is opened and finishes.
TEST_F(ReaderNavigation, AnOpeningOvertakenBeforeItsAnswerDoesNothing) {
    loadModel();
    source->unitCalls.clear();
    // The second fetch of b1 (after its edition is selected) is held; a2 is opened meanwhile.
    auto held = closedGate();
    auto first = model.open(ContentUnitID(QStringLiteral("b1")), std::nullopt);
    ASSERT_TRUE(first.isReady());  // nothing held yet: b1's edition is selected and b1 shown
    EXPECT_EQ(currentUnitID(), QStringLiteral("b1"));

    // The gate is filed under a1 alone, so that opening waits here with b1 still shown.
    source->unitGates[QStringLiteral("a1")] = held;
    source->unitCalls.clear();
    auto overtaken = model.open(ContentUnitID(QStringLiteral("a1")), std::nullopt);
    ASSERT_FALSE(overtaken.isReady());
    // Removing the entry does not release the opening that already waits; it goes on only when the
    // gate is settled below.
    source->unitGates.clear();
    openUnit(QStringLiteral("b2"));
    held->settle(true);
    // The overtaken opening still has to finish, without showing anything; its result must be
    // awaited before the checks, or they could pass too early.
    qm::waitFor(std::move(overtaken));
    EXPECT_EQ(currentUnitID(), QStringLiteral("b2"));
    EXPECT_EQ(model.selectedEditionID(), OptionalEditionID(EditionID(QStringLiteral("e2023"))));
    // a1 is not fetched a second time, so the overtaken opening stopped before selecting its
    // edition. b2 needs one call because e2023 is already selected.
    EXPECT_EQ(source->unitCalls, (QStringList{QStringLiteral("a1"), QStringLiteral("b2")}));
    // The a1 at the end comes from loading. Had the overtaken opening been recorded, a1 would have
    // moved to the front.
    EXPECT_EQ(recentIDs(), (QStringList{QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("a1")}));
}

// Here the opening is overtaken one step later: b1 has been fetched and its edition is being
// selected, so two changes of edition overlap.
TEST_F(ReaderNavigation, AnOpeningOvertakenWhileItsEditionIsSelectedStops) {
    loadModel();
    // b1 belongs to the other edition; while that edition's table of contents is read, the
    // user opens a2: the first opening must not reopen b1 afterwards.
    source->unitCalls.clear();
    auto tocGate = closedGate();
    // The gate sits on the table of contents of e2023, not on a unit, so the first fetch of b1
    // gets through and the opening stops between its two fetches.
    source->tocGates[QStringLiteral("e2023")] = tocGate;
    auto first = model.open(ContentUnitID(QStringLiteral("b1")), std::nullopt);
    ASSERT_FALSE(first.isReady());
    source->tocGates.clear();
    openUnit(QStringLiteral("a2"));
    tocGate->settle(true);
    qm::waitFor(std::move(first));
    EXPECT_EQ(currentUnitID(), QStringLiteral("a2"));
    EXPECT_EQ(model.selectedEditionID(), OptionalEditionID(EditionID(QStringLiteral("e2025"))));
    // b1 appears once because its second fetch must not happen. a2 appears twice, as a unit does
    // whose edition has to be selected first.
    EXPECT_EQ(source->unitCalls, (QStringList{QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("a2")}));
    ASSERT_FALSE(model.toc().empty());
    // The entries of e2023 arrive last, yet they must not replace those of the edition selected in
    // the meantime.
    EXPECT_EQ(model.toc().front().unitID, ContentUnitID(QStringLiteral("a1")));
}

// Together with a1 from loading, 32 different units are opened, two more than the list holds.
TEST_F(ReaderNavigation, RecentItemsKeepOnePerUnitNewestFirstAndAtMostThirty) {
    QStringList ids;
    for (int i = 1; i <= 31; ++i) {
        // The number is padded to two digits, so 5 gives r05.
        const QString id = QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        source->addUnit(readerSimpleUnit(id, QStringLiteral("e2025")));
        ids << id;
    }
    loadModel();
    for (const auto& id : ids) {
        // Each opening gets its own minute, so the times differ and the last can be checked
        // exactly.
        clock->advance(60);
        openUnit(id);
    }
    QStringList expected;
    for (int i = 31; i >= 2; --i) expected << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(recentIDs(), expected);  // r01 and a1 pushed out by the 31st and 30th

    clock->advance(60);
    openUnit(QStringLiteral("r05"));
    // Opening a unit again moves its entry to the front instead of adding a second one, so the
    // list stays at 30 and nothing falls off the end.
    expected.removeAll(QStringLiteral("r05"));
    expected.prepend(QStringLiteral("r05"));
    EXPECT_EQ(recentIDs(), expected);
    ASSERT_FALSE(model.library().recent.empty());
    // The clock starts at 9:30 and has moved 31 minutes in the loop and one more for r05, which
    // makes 10:02.
    EXPECT_EQ(model.library().recent.front().openedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 2), Qt::UTC));
    ASSERT_FALSE(store->saves.empty());
    EXPECT_EQ(store->saves.back(), model.library());
}

// The entry is searched by the unit it names, not by the key it is filed under: the one under
// "a-older" holds a position in e2025.
TEST_F(ReaderNavigation, OpeningWithoutMatchRestoresTheFirstEntryInEditionIdOrder) {
    // Two entries name a1; the one filed under the edition id first in code-point order wins.
    store->stored.lastReadByEdition.insert_or_assign(
        EditionID(QStringLiteral("e2025")),
        lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p2"), 2));
    store->stored.lastReadByEdition.insert_or_assign(
        EditionID(QStringLiteral("a-older")),
        lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p1"), 1));
    loadModel();
    // Opening a2 records a2 under e2025, so the request checked below comes from the entry under
    // "a-older", with block a1.p1 and offset 1.
    openUnit(QStringLiteral("a2"));
    openUnit(QStringLiteral("a1"));
    ASSERT_TRUE(model.readerScrollRequest().has_value());
    EXPECT_EQ(model.readerScrollRequest()->targetID, QStringLiteral("a1.p1"));
    EXPECT_EQ(model.readerScrollRequest()->originalUTF16Offset, std::optional<int64_t>(1));
}

// An unknown unit and a failing source give different messages, and both leave a1 on screen. Only
// the newest opening may report a failure.
TEST_F(ReaderNavigation, OpeningFailuresSayWhatHappenedOnlyWhileLatest) {
    loadModel();
    openUnit(QStringLiteral("nowhere"));
    EXPECT_EQ(model.message(), OptionalText(QStringLiteral("이 위치의 원문을 찾지 못했습니다.")));
    EXPECT_EQ(currentUnitID(), QStringLiteral("a1"));

    source->failUnits = true;
    openUnit(QStringLiteral("a2"));
    EXPECT_EQ(model.message(), OptionalText(QStringLiteral("원문을 열지 못했습니다. 다시 선택하세요.")));

    // A failure that arrives after a newer opening says nothing.
    source->failUnits = false;
    // Loading again removes the message of the failure above, so a message found at the end could
    // only come from the held opening.
    loadModel();
    EXPECT_FALSE(model.message().has_value());
    auto held = closedGate();
    source->unitGates[QStringLiteral("a2")] = held;
    auto stale = model.open(ContentUnitID(QStringLiteral("a2")), std::nullopt);
    source->unitGates.clear();
    openUnit(QStringLiteral("a1"));
    // The source starts failing only after a1 has been opened, so the failure can hit just the
    // held fetch of a2.
    source->failUnits = true;
    held->settle(true);
    qm::waitFor(std::move(stale));
    EXPECT_FALSE(model.message().has_value());
    EXPECT_EQ(currentUnitID(), QStringLiteral("a1"));
}

// --- reading positions ---

TEST_F(ReaderNavigation, ReportsAreTakenOnlyUnderEveryCondition) {
    struct Case {
        const char* name;
        std::function<DoctrineVisibleTextPosition(const DoctrineVisibleTextPosition&)> change;
        bool taken;
    };
    // Each change starts from a fitting report, a1.p1 at offset 2, and spoils one condition.
    // Unlike a stored position, which is stripped of a bad offset, a report with one is refused as
    // a whole. The lambdas take their report by value and hand back the altered copy. Heading,
    // attachment and table set the offset to 0, so it is the kind of block that decides, not the
    // range.
    const std::vector<Case> cases{
        {"fitting", [](auto p) { return p; }, true},
        {"offset at the end", [](auto p) { p.originalUTF16Offset = 5; return p; }, true},
        {"offset past the end", [](auto p) { p.originalUTF16Offset = 6; return p; }, false},
        {"negative offset", [](auto p) { p.originalUTF16Offset = -1; return p; }, false},
        {"stale content", [](auto p) { --p.contentGeneration; return p; }, false},
        {"other edition", [](auto p) { p.editionID = EditionID(QStringLiteral("e2023")); return p; }, false},
        {"other unit", [](auto p) { p.unitID = ContentUnitID(QStringLiteral("a2")); return p; }, false},
        {"unknown block", [](auto p) { p.blockID = ContentBlockID(QStringLiteral("gone")); return p; }, false},
        {"heading", [](auto p) { p.blockID = ContentBlockID(QStringLiteral("a1.h")); p.originalUTF16Offset = 0; return p; }, false},
        {"attachment", [](auto p) { p.blockID = ContentBlockID(QStringLiteral("a1.att")); p.originalUTF16Offset = 0; return p; }, false},
        {"table", [](auto p) { p.blockID = ContentBlockID(QStringLiteral("a1.t")); p.originalUTF16Offset = 0; return p; }, false},
    };
    loadModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = model.readerPositionGeneration();
        model.recordVisibleTextPosition(c.change(visible(QStringLiteral("a1.p1"), 2)));
        EXPECT_EQ(model.hasPendingReaderPosition(), c.taken);
        // The generation moves by one for a report that is taken and stays put for one that is
        // refused.
        EXPECT_EQ(model.readerPositionGeneration(), before + (c.taken ? 1 : 0));
        // Deactivating writes out a pending position and loading makes the model active again, so
        // no case starts with the pending state of the one before.
        model.deactivate();
        loadModel();
    }
    model.deactivate();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 2));
    EXPECT_FALSE(model.hasPendingReaderPosition());  // inactive
}

// While the program itself scrolls, the visible position is not the reader's doing and must not
// replace the stored one. The same report is refused before completion and taken after it.
TEST_F(ReaderNavigation, ReportsDuringAProgrammaticScrollAreIgnored) {
    loadModel();
    openUnit(QStringLiteral("a1"), readerHit(SearchMatchKind::bodyText, QStringLiteral("a1.p1"), TextOffsetRange{3, 1}));
    const int64_t g = model.readerScrollRequest()->generation;
    model.beginProgrammaticScroll(g);
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 1));
    EXPECT_FALSE(model.hasPendingReaderPosition());

    model.completeProgrammaticScroll(g);
    EXPECT_FALSE(model.programmaticScrollGeneration().has_value());
    ASSERT_TRUE(model.readerScrollRequest().has_value());  // an exact request stays
    EXPECT_TRUE(model.readerScrollRequest()->isExact());
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 1));
    EXPECT_TRUE(model.hasPendingReaderPosition());
}

// A request for a view target is used up once the scroll is done, whereas an exact request remains
// after completion.
TEST_F(ReaderNavigation, CompletingAViewTargetRequestEndsIt) {
    loadModel();
    openUnit(QStringLiteral("a1"), readerHit(SearchMatchKind::regulationTitle, std::nullopt, std::nullopt));
    const int64_t g = model.readerScrollRequest()->generation;
    model.completeProgrammaticScroll(g + 1);  // another request's completion changes nothing
    EXPECT_TRUE(model.readerScrollRequest().has_value());
    model.completeProgrammaticScroll(g);
    EXPECT_FALSE(model.readerScrollRequest().has_value());
}

// The second report restarts the delay of 200 ms: made at 100 ms, it is due at 300 ms. The clock
// stands at 299 ms after the next step, and one more millisecond triggers the save.
TEST_F(ReaderNavigation, TwoReportsWithinTheDelayWriteOnlyTheSecond) {
    loadModel();
    // Loading has saved already, so the tests on delays compare with this count rather than with
    // zero.
    const size_t saves = store->saves.size();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 1));
    sleeper->advance(100ms);
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p2"), 3));
    sleeper->advance(199ms);
    EXPECT_EQ(store->saves.size(), saves);
    sleeper->advance(1ms);
    ASSERT_EQ(store->saves.size(), saves + 1);
    EXPECT_EQ(store->saves.back().lastReadByEdition.at(EditionID(QStringLiteral("e2025"))),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p2"), 3));
    // Waiting on shows that the replaced first report has no timer left that would save again.
    sleeper->advance(1000ms);
    EXPECT_EQ(store->saves.size(), saves + 1);
}

// Deactivating does not wait for the delay. It also takes away the pending position, so the time
// that passes afterwards causes no second save.
TEST_F(ReaderNavigation, DeactivateWritesThePendingPositionAtOnce) {
    loadModel();
    const size_t saves = store->saves.size();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 4));
    model.deactivate();
    ASSERT_EQ(store->saves.size(), saves + 1);
    EXPECT_EQ(store->stored.lastReadByEdition.at(EditionID(QStringLiteral("e2025"))),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p1"), 4));
    EXPECT_FALSE(model.hasPendingReaderPosition());
    sleeper->advance(500ms);
    EXPECT_EQ(store->saves.size(), saves + 1);
}

// The order matters: the position in a1 is filed under the same edition as the new one in a2, so
// writing it later would overwrite the opening of a2.
TEST_F(ReaderNavigation, OpeningAnotherUnitWritesThePendingPositionFirst) {
    loadModel();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 2));
    openUnit(QStringLiteral("a2"));
    ASSERT_GE(store->saves.size(), 2u);
    // The last but one save holds the flushed position, the last one the opening itself.
    EXPECT_EQ(store->saves[store->saves.size() - 2].lastReadByEdition.at(EditionID(QStringLiteral("e2025"))),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p1"), 2));
    EXPECT_EQ(store->saves.back().lastReadByEdition.at(EditionID(QStringLiteral("e2025"))),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a2")));
}

// The first report is saved after its 200 ms, and the repeated one then equals what is stored. It
// must change neither the library nor its mutation generation, and must not stay pending.
TEST_F(ReaderNavigation, AReportEqualToTheStoredPositionStartsNoSave) {
    loadModel();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 3));
    sleeper->advance(200ms);
    const size_t saves = store->saves.size();
    const int64_t mutations = model.libraryMutationGeneration();
    model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), 3));
    sleeper->advance(200ms);
    EXPECT_EQ(store->saves.size(), saves);
    EXPECT_EQ(model.libraryMutationGeneration(), mutations);
    EXPECT_FALSE(model.hasPendingReaderPosition());
}

// With a report every 16 ms the delay of 200 ms never runs out, so nothing is written while
// scrolling goes on.
TEST_F(ReaderNavigation, ScrollingEvery16MsSavesOnlyOnce200MsAfterItStops) {
    loadModel();
    const size_t saves = store->saves.size();
    for (int i = 0; i < 125; ++i) {  // 2 s of scrolling
        // The offset runs from 0 to 4 and so differs from the one before each time. The last
        // round, i = 124, leaves 4, the offset expected in the save.
        model.recordVisibleTextPosition(visible(QStringLiteral("a1.p1"), i % 5));
        sleeper->advance(16ms);
        ASSERT_EQ(store->saves.size(), saves) << "at " << i;
    }
    // The 125 steps of 16 ms end at 2000 ms, but the last report was made at 1984 ms, so the save
    // is due at 2184 ms.
    EXPECT_EQ(sleeper->now(), 2000ms);
    sleeper->advance(183ms);  // 199 ms after the last report
    EXPECT_EQ(store->saves.size(), saves);
    sleeper->advance(1ms);
    ASSERT_EQ(store->saves.size(), saves + 1);
    EXPECT_EQ(store->stored.lastReadByEdition.at(EditionID(QStringLiteral("e2025"))),
              lastRead(QStringLiteral("e2025"), QStringLiteral("a1"), QStringLiteral("a1.p1"), 4));
}

// The sleeper belongs to the fixture and outlives this model, so the pending delay still ends
// after the deletion and must not touch the deleted object. The unchanged count also shows that
// deleting, unlike deactivating, writes nothing.
TEST_F(ReaderNavigation, ATimerOutlivingItsModelDoesNothing) {
    auto* owned = new DoctrineDisciplineModel(source, store, host, clock, sleeper);
    qm::waitFor(owned->load());
    const size_t saves = store->saves.size();
    // The report carries the content generation of this model, not of the fixture's own, since a
    // stale one would be refused and no timer would start.
    owned->recordVisibleTextPosition(DoctrineVisibleTextPosition{
        EditionID(QStringLiteral("e2025")), ContentUnitID(QStringLiteral("a1")), ContentBlockID(QStringLiteral("a1.p1")),
        2, owned->readerContentGeneration()});
    delete owned;
    sleeper->advance(300ms);
    EXPECT_EQ(store->saves.size(), saves);
}
