// Search, comparison and bookmarks of the reader model.
#include "ReaderModelFixture.h"

#include <QRegularExpression>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// GoogleTest builds a new fixture object for each test, so hits, gates, failure flags and
// bookmarks set in one test do not reach the next.
class ReaderSearch : public ReaderModelFixture {};

// The id doubles as the excerpt and the other fields are the same for each hit, so the tests can
// tell hits apart by id alone.
SearchResult readerSearchHit(const QString& id) {
    SearchResult r;
    r.id = id;
    r.editionID = EditionID(QStringLiteral("e2025"));
    r.regulationID = RegulationID(QStringLiteral("reg"));
    r.unitID = ContentUnitID(QStringLiteral("a1"));
    r.excerpt = id;
    return r;
}

// Sets just the id and the change set; the remaining fields keep their defaults. The change set is
// what the filter test turns on, and an empty one is allowed.
DoctrineComparisonResult readerComparison(const QString& id, ComparisonChangeSet changes) {
    DoctrineComparisonResult r;
    r.id = CrosswalkID(id);
    r.changes = changes;
    return r;
}

// Reduces results to ids in their order, so one list comparison checks membership and order
// together.
QStringList readerComparisonIDs(const std::vector<DoctrineComparisonResult>& results) {
    QStringList ids;
    for (const auto& r : results) ids << r.id.rawValue();
    return ids;
}

// Bookmark ids are generated when a bookmark is toggled on, so the tests compare unit ids instead.
// Order and duplicates are kept: a unit bookmarked twice appears twice.
QStringList readerBookmarkUnits(const DoctrineUserLibraryState& state) {
    QStringList ids;
    for (const auto& b : state.bookmarks) ids << b.unitID.rawValue();
    return ids;
}

}  // namespace

// The leading spaces and the newline must reach the source unchanged. Whitespace decides whether a
// query counts as blank, but it is not stripped from one that is sent.
TEST_F(ReaderSearch, TheQueryIsSentAsTypedWithTheLimit) {
    loadModel();
    source->searchAnswer = {readerSearchHit(QStringLiteral("h1")), readerSearchHit(QStringLiteral("h2"))};
    model.setQuery(QStringLiteral("  총칙\n"));
    qm::waitFor(model.search());
    // ASSERT rather than EXPECT, because the next lines index element 0 and would read past the
    // end of an empty list.
    ASSERT_EQ(source->searchCalls.size(), 1u);
    EXPECT_EQ(source->searchCalls[0].query, QStringLiteral("  총칙\n"));
    EXPECT_EQ(source->searchCalls[0].edition, EditionID(QStringLiteral("e2025")));
    EXPECT_EQ(source->searchCalls[0].limit, 300);
    ASSERT_EQ(model.searchResults().size(), 2u);
    EXPECT_EQ(model.searchResults()[0].id, QStringLiteral("h1"));
    EXPECT_EQ(model.searchResults()[1].id, QStringLiteral("h2"));
    EXPECT_FALSE(model.isSearching());
}

TEST_F(ReaderSearch, ABlankQueryMakesNoCall) {
    loadModel();
    // Four kinds of blank: a null string, plain spaces, control whitespace, and the ideographic
    // space U+3000, which a check for ASCII spaces alone would let through as a real query.
    for (const QString& q : {QString(), QStringLiteral("  "), QStringLiteral("\n\t \r\n"), QStringLiteral("\u3000")}) {
        SCOPED_TRACE(q.toStdString());
        // An old hit is planted in each round, so the empty list below shows that this search
        // cleared it and not an earlier round.
        model.setSearchResults({readerSearchHit(QStringLiteral("old"))});
        model.setQuery(q);
        qm::waitFor(model.search());
        EXPECT_TRUE(model.searchResults().empty());
        EXPECT_FALSE(model.isSearching());
    }
    // Checked after the loop, so one assertion covers all four queries.
    EXPECT_TRUE(source->searchCalls.empty());
}

TEST_F(ReaderSearch, TypingDropsARunningSearch) {
    loadModel();
    source->searchAnswer = {readerSearchHit(QStringLiteral("h1"))};
    // The closed gate holds the source's answer back, which keeps the search in flight until the
    // test settles the gate.
    auto gate = closedGate();
    source->searchGate = gate;
    model.setQuery(QStringLiteral("총"));
    auto running = model.search();
    EXPECT_TRUE(model.isSearching());
    model.setQuery(QStringLiteral("총칙"));
    // The search is dropped here, not when the answer comes: isSearching is already false while
    // the gate is still closed.
    model.queryChanged();
    EXPECT_FALSE(model.isSearching());
    // Now the late answer with h1 is let through. The list must stay empty, so the model has to
    // discard a result whose search was dropped.
    gate->settle(true);
    qm::waitFor(std::move(running));
    EXPECT_TRUE(model.searchResults().empty());
    EXPECT_FALSE(model.isSearching());
}

// Two searches overlap, each on its own gate, and the older one finishes first. Its answer may
// touch neither the results nor the busy flag, because both belong to the newer search by then.
TEST_F(ReaderSearch, AStaleResultChangesNothingNotEvenIsSearching) {
    loadModel();
    auto gate = closedGate();
    source->searchGate = gate;
    source->searchAnswer = {readerSearchHit(QStringLiteral("old"))};
    model.setQuery(QStringLiteral("가"));
    auto first = model.search();
    // A newer search is running when the first answers.
    auto second = closedGate();
    // The new gate must be in place before the second search starts; otherwise both would wait on
    // the first gate and be released together.
    source->searchGate = second;
    auto newer = model.search();
    gate->settle(true);
    qm::waitFor(std::move(first));
    // Still true because the newer search is running. If the stale one reset the flag on its way
    // out, the reader would look idle too early.
    EXPECT_TRUE(model.isSearching());
    EXPECT_TRUE(model.searchResults().empty());
    // The newer search started before this line and still has to return "new", so the source reads
    // its answer only once the gate opens.
    source->searchAnswer = {readerSearchHit(QStringLiteral("new"))};
    second->settle(true);
    qm::waitFor(std::move(newer));
    ASSERT_EQ(model.searchResults().size(), 1u);
    EXPECT_EQ(model.searchResults()[0].id, QStringLiteral("new"));
}

// Both searches fail. The first has been dropped by queryChanged when its failure arrives and must
// stay silent; the second is the latest and must set the message.
TEST_F(ReaderSearch, AFailedSearchSaysSoOnlyWhileLatest) {
    loadModel();
    model.setSearchResults({readerSearchHit(QStringLiteral("kept"))});
    source->failSearch = true;
    model.setQuery(QStringLiteral("가"));
    auto gate = closedGate();
    source->searchGate = gate;
    auto stale = model.search();
    model.queryChanged();
    gate->settle(true);
    qm::waitFor(std::move(stale));
    EXPECT_FALSE(model.message().has_value());

    // Seeded again so that the last check speaks for the failed search alone, whatever the first
    // half did to the list.
    model.setSearchResults({readerSearchHit(QStringLiteral("kept"))});
    // The gate is settled by now, so this search is not held back and runs to its failure.
    qm::waitFor(model.search());
    EXPECT_EQ(model.message(), OptionalText(QStringLiteral("검색하지 못했습니다. 다시 시도하세요.")));
    EXPECT_FALSE(model.isSearching());
    ASSERT_EQ(model.searchResults().size(), 1u);  // unchanged
}

TEST_F(ReaderSearch, EqualOrMissingSidesGiveAnEmptyListWithoutACall) {
    loadModel();
    // These are the sides loadModel picks: e2023 against e2025. The test relies on them, since
    // changing just the left side to e2025 makes the two equal.
    EXPECT_EQ(model.comparisonFrom(), OptionalEditionID(EditionID(QStringLiteral("e2023"))));
    EXPECT_EQ(model.comparisonTo(), OptionalEditionID(EditionID(QStringLiteral("e2025"))));
    model.setComparisons({readerComparison(QStringLiteral("old"), {ComparisonChange::added})});
    // Any index other than 0 would do; it lets the check below see that the index is reset
    // together with the list.
    model.setComparisonIndex(4);
    model.setComparisonFrom(EditionID(QStringLiteral("e2025")));
    qm::waitFor(model.loadComparisons());
    EXPECT_TRUE(model.comparisons().empty());
    EXPECT_EQ(model.comparisonIndex(), 0);
    // Second case: the left side is missing altogether. The call count below covers both cases.
    model.setComparisonFrom(std::nullopt);
    qm::waitFor(model.loadComparisons());
    EXPECT_TRUE(model.comparisons().empty());
    EXPECT_TRUE(source->comparisonCalls.empty());
    EXPECT_FALSE(model.message().has_value());
    EXPECT_FALSE(model.isComparing());
}

TEST_F(ReaderSearch, ComparisonsAreFilteredByChangeKind) {
    source->comparisonAnswer = {
        readerComparison(QStringLiteral("x-none"), {}),
        readerComparison(QStringLiteral("x-added"), {ComparisonChange::added}),
        readerComparison(QStringLiteral("x-modified"), {ComparisonChange::modified}),
        readerComparison(QStringLiteral("x-added-moved"), {ComparisonChange::added, ComparisonChange::moved}),
    };
    // The answer is installed before loading, and the comparisons are then fetched by an explicit
    // call.
    loadModel();
    qm::waitFor(model.loadComparisons());
    ASSERT_EQ(source->comparisonCalls.size(), 1u);
    EXPECT_EQ(source->comparisonCalls[0].first, EditionID(QStringLiteral("e2023")));
    EXPECT_EQ(source->comparisonCalls[0].second, EditionID(QStringLiteral("e2025")));
    // The model keeps all four results, including the one without changes. Filtering happens on
    // reading, so changing the filter needs no new call.
    EXPECT_EQ(readerComparisonIDs(model.comparisons()).size(), 4);

    // With no filter x-none is still left out, because its change set is empty: four are loaded
    // and three shown. A result with several changes appears under each of them, so x-added-moved
    // matches both added and moved. A kind nobody has gives an empty list.
    struct Case {
        std::optional<ComparisonChange> filter;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, {"x-added", "x-modified", "x-added-moved"}},
        {ComparisonChange::added, {"x-added", "x-added-moved"}},
        {ComparisonChange::moved, {"x-added-moved"}},
        {ComparisonChange::deleted, {}},
    };
    for (const auto& c : cases) {
        model.setChangeFilter(c.filter);
        EXPECT_EQ(readerComparisonIDs(model.filteredComparisons()), c.expected);
    }
}

// First an answer for a pair that is no longer selected, then a plain failure.
TEST_F(ReaderSearch, AComparisonFailureOrStaleAnswer) {
    loadModel();
    source->comparisonAnswer = {readerComparison(QStringLiteral("x"), {ComparisonChange::added})};
    auto gate = closedGate();
    source->comparisonGate = gate;
    auto stale = model.loadComparisons();
    EXPECT_TRUE(model.isComparing());
    // Changing the side is enough to make the running call stale. Its answer was for e2023 and
    // e2025, so showing it under the new pair would be wrong.
    model.setComparisonTo(EditionID(QStringLiteral("e2023x")));  // the side changed meanwhile
    gate->settle(true);
    qm::waitFor(std::move(stale));
    EXPECT_TRUE(model.comparisons().empty());

    source->failComparisons = true;
    // The sides are now e2023 and e2023x. They differ, so the source is really asked and its
    // failure reaches the message.
    qm::waitFor(model.loadComparisons());
    EXPECT_EQ(model.message(), OptionalText(QStringLiteral("두 판본의 비교 자료를 읽지 못했습니다.")));
    EXPECT_FALSE(model.isComparing());
    EXPECT_TRUE(model.comparisons().empty());
}

TEST_F(ReaderSearch, TogglingOnOffAndOnAgain) {
    loadModel();
    const ContentUnit a2 = readerSimpleUnit(QStringLiteral("a2"), QStringLiteral("e2025"));
    // With a1 already bookmarked, the snapshot below is not empty, so switching a2 off must also
    // leave the other bookmark untouched.
    model.toggleBookmark(readerUnitA1());
    const DoctrineUserLibraryState before = model.library();

    model.toggleBookmark(a2);
    ASSERT_EQ(model.library().bookmarks.size(), 2u);
    // New bookmarks are appended, so the latest one is at the back.
    const DoctrineBookmark first = model.library().bookmarks.back();
    EXPECT_EQ(first.unitID, ContentUnitID(QStringLiteral("a2")));
    EXPECT_EQ(first.editionID, EditionID(QStringLiteral("e2025")));
    EXPECT_EQ(first.regulationID, RegulationID(QStringLiteral("reg")));
    EXPECT_EQ(first.createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    // Accepts upper-case hex digits in groups of 8-4-4-4-12 without braces. What QUuid::toString
    // gives by default, lower case inside braces, would not match.
    static const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(upperUuid.match(first.id.rawValue()).hasMatch()) << first.id.rawValue().toStdString();

    model.toggleBookmark(a2);
    EXPECT_EQ(model.library(), before);

    // The clock stands at 09:30:00, so 90 seconds later the new bookmark must carry 09:31:30.
    clock->advance(90);
    model.toggleBookmark(a2);
    ASSERT_EQ(model.library().bookmarks.size(), 2u);
    const DoctrineBookmark again = model.library().bookmarks.back();
    EXPECT_EQ(again.unitID, ContentUnitID(QStringLiteral("a2")));
    // Switching on again makes a fresh bookmark with its own id and time; the removed one is not
    // brought back.
    EXPECT_NE(again.id, first.id);
    EXPECT_EQ(again.createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 31, 30), Qt::UTC));
    // Read without waiting for persistence: when saves are not held, the store is up to date as
    // soon as the toggle returns.
    EXPECT_EQ(store->stored, model.library());
}

TEST_F(ReaderSearch, ToggleRemovesEveryBookmarkOfTheUnit) {
    store->stored.bookmarks = {
        DoctrineBookmark{BookmarkID(QStringLiteral("B1")), EditionID(QStringLiteral("e2025")), RegulationID(QStringLiteral("reg")), ContentUnitID(QStringLiteral("a1")), QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)},
        DoctrineBookmark{BookmarkID(QStringLiteral("B2")), EditionID(QStringLiteral("e2025")), RegulationID(QStringLiteral("reg")), ContentUnitID(QStringLiteral("a2")), QDateTime(QDate(2025, 1, 2), QTime(0, 0), Qt::UTC)},
        DoctrineBookmark{BookmarkID(QStringLiteral("B3")), EditionID(QStringLiteral("e2025")), RegulationID(QStringLiteral("reg")), ContentUnitID(QStringLiteral("a1")), QDateTime(QDate(2025, 1, 3), QTime(0, 0), Qt::UTC)},
    };
    // The stored bookmarks must be set before this call, since loading the model is what brings
    // them into the library.
    loadModel();
    // B1 and B3 both point at a1. One toggle removes the two of them and adds nothing, which
    // leaves B2.
    model.toggleBookmark(readerUnitA1());
    EXPECT_EQ(readerBookmarkUnits(model.library()), QStringList{QStringLiteral("a2")});
    EXPECT_EQ(model.library().bookmarks[0].id, BookmarkID(QStringLiteral("B2")));
}

TEST_F(ReaderSearch, ThreeQuickChangesAreSavedOneAfterAnotherInOrder) {
    loadModel();
    store->holdSaves = true;
    // Later counts are taken relative to this one, so a save made while loading would not disturb
    // them.
    const size_t saves = store->saves.size();
    model.toggleBookmark(readerUnitA1());
    model.toggleBookmark(readerSimpleUnit(QStringLiteral("a2"), QStringLiteral("e2025")));
    const BookmarkID firstID = model.library().bookmarks.front().id;
    model.removeBookmark(firstID);
    // Three changes have been made but just one save has reached the store. Settling its gate
    // starts the next save at once, with no event processing in between.
    ASSERT_EQ(store->saveGates.size(), 1u);  // the second waits for the first
    store->saveGates[0]->settle(true);
    ASSERT_EQ(store->saveGates.size(), 2u);
    store->saveGates[1]->settle(true);
    ASSERT_EQ(store->saveGates.size(), 3u);
    store->saveGates[2]->settle(true);
    ASSERT_EQ(store->saves.size(), saves + 3);
    // Each save carries the library as it stood after its own change: a1, then a1 and a2, then a2.
    // The third change was made before the second save began, yet the second still writes both
    // units.
    EXPECT_EQ(readerBookmarkUnits(store->saves[saves]), QStringList{QStringLiteral("a1")});
    EXPECT_EQ(readerBookmarkUnits(store->saves[saves + 1]), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(readerBookmarkUnits(store->saves[saves + 2]), QStringList{QStringLiteral("a2")});
    EXPECT_EQ(store->stored, model.library());
    qm::waitFor(model.waitForPersistence());
}

// A removal that matches nothing is treated like any other change: the mutation counter rises by
// one and an equal library is written once more.
TEST_F(ReaderSearch, RemovingAnUnknownIdStillSaves) {
    loadModel();
    model.toggleBookmark(readerUnitA1());
    const DoctrineUserLibraryState before = model.library();
    const int64_t mutations = model.libraryMutationGeneration();
    const size_t saves = store->saves.size();
    model.removeBookmark(BookmarkID(QStringLiteral("00000000-0000-0000-0000-000000000000")));
    EXPECT_EQ(model.libraryMutationGeneration(), mutations + 1);
    ASSERT_EQ(store->saves.size(), saves + 1);
    EXPECT_EQ(store->saves.back(), before);
}

TEST_F(ReaderSearch, AFailingStoreKeepsTheChangeAndSaysSo) {
    loadModel();
    store->failSaves = true;
    model.toggleBookmark(readerUnitA1());
    qm::waitFor(model.waitForPersistence());
    EXPECT_EQ(model.message(), OptionalText(QStringLiteral("보관함 변경을 저장하지 못했습니다. 앱을 닫기 전에 다시 확인하세요.")));
    // A failed save does not roll the library back; the bookmark stays in memory and the user is
    // warned.
    EXPECT_EQ(readerBookmarkUnits(model.library()), QStringList{QStringLiteral("a1")});
    // The next save carries the change again.
    store->failSaves = false;
    model.toggleBookmark(readerSimpleUnit(QStringLiteral("a2"), QStringLiteral("e2025")));
    qm::waitFor(model.waitForPersistence());
    // a1 reaches the store although its own save failed, because a save writes the whole library
    // and not just the latest change.
    EXPECT_EQ(readerBookmarkUnits(store->stored), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
}
