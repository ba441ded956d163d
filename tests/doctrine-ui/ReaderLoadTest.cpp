// Loading the reader model: edition order and defaults, overtaken loads, the library loaded
// only after pending saves, and the load-time failures.
#include "ReaderModelFixture.h"

using namespace doctrine;
using namespace doctrine::test;

namespace {

class ReaderLoad : public ReaderModelFixture {};

QStringList readerLoadEditionIDs(const std::vector<Edition>& editions) {
    QStringList ids;
    for (const auto& e : editions) ids << e.id.rawValue();
    return ids;
}

QString readerLoadID(const OptionalEditionID& id) { return id ? id->rawValue() : QStringLiteral("<none>"); }

QStringList readerLoadBookmarkUnits(const DoctrineUserLibraryState& state) {
    QStringList ids;
    for (const auto& b : state.bookmarks) ids << b.unitID.rawValue();
    return ids;
}

}  // namespace

TEST_F(ReaderLoad, EditionsAreShownNewestFirstAndTheDefaultsFollowTheYears) {
    // Given is the order in which the source lists the editions, shown the order expected from the
    // model. From and to are the expected comparison sides, and to is also the edition expected to
    // be selected.
    struct Row {
        std::vector<std::pair<QString, int64_t>> given;
        QStringList shown;
        QString from, to;
    };
    // In the first row 2023 is the older side although 2019 is older still. The third row has no
    // 2023, so the last shown, 2016, takes that place. In the last row both years are 2024: y
    // stays first and becomes the newer side, x comes last and becomes the older one.
    const std::vector<Row> rows = {
        {{{"e2023", 2023}, {"e2019", 2019}, {"e2025", 2025}}, {"e2025", "e2023", "e2019"}, "e2023", "e2025"},
        {{{"e2025", 2025}, {"e2019", 2019}, {"e2023", 2023}}, {"e2025", "e2023", "e2019"}, "e2023", "e2025"},
        {{{"e2016", 2016}, {"e2020", 2020}}, {"e2020", "e2016"}, "e2016", "e2020"},
        // Equal years keep the source's order; without a 2023 the oldest (last) is the older side.
        {{{"x", 2024}, {"y", 2024}, {"e2025", 2025}}, {"e2025", "x", "y"}, "y", "e2025"},
        {{{"y", 2024}, {"x", 2024}}, {"y", "x"}, "x", "y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown.join(',').toStdString());
        // Each row gets its own source and model, so no selection or edition list carries over
        // from the row before; the store, host, clock and sleeper are the fixture's.
        auto rowSource = std::make_shared<HeldDoctrineSource>();
        for (const auto& [id, year] : row.given) rowSource->editionList.push_back(edition(id, year));
        DoctrineDisciplineModel rowModel(rowSource, store, host, clock, sleeper);
        qm::waitFor(rowModel.load());
        EXPECT_EQ(readerLoadEditionIDs(rowModel.editions()), row.shown);
        EXPECT_EQ(readerLoadID(rowModel.comparisonFrom()), row.from);
        EXPECT_EQ(readerLoadID(rowModel.comparisonTo()), row.to);
        EXPECT_EQ(readerLoadID(rowModel.selectedEditionID()), row.to);
    }
}

// Swaps both comparison sides and selects the older edition, then loads again. All three choices
// must return to the defaults, so a reload does not keep what the user picked.
TEST_F(ReaderLoad, EveryLoadRewritesTheDefaults) {
    loadModel();
    model.setComparisonFrom(EditionID(QStringLiteral("e2025")));
    model.setComparisonTo(EditionID(QStringLiteral("e2023")));
    qm::waitFor(model.selectEdition(EditionID(QStringLiteral("e2023")), false));
    loadModel();
    EXPECT_EQ(readerLoadID(model.comparisonFrom()), QStringLiteral("e2023"));
    EXPECT_EQ(readerLoadID(model.comparisonTo()), QStringLiteral("e2025"));
    EXPECT_EQ(readerLoadID(model.selectedEditionID()), QStringLiteral("e2025"));
}

TEST_F(ReaderLoad, WithoutEditionsNothingIsSelectedButTitlesAreStillResolved) {
    source->editionList.clear();
    store->stored.bookmarks = {DoctrineBookmark{BookmarkID(QStringLiteral("B1")), EditionID(QStringLiteral("e2023")),
                                                RegulationID(QStringLiteral("reg")), ContentUnitID(QStringLiteral("b1")),
                                                QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)}};
    // Set beforehand so that a selection left alone can be told from one that was cleared: with no
    // editions to choose from, the load must leave this id standing.
    model.setSelectedEditionID(EditionID(QStringLiteral("earlier")));
    loadModel();
    EXPECT_TRUE(model.editions().empty());
    EXPECT_FALSE(model.comparisonFrom());
    EXPECT_FALSE(model.comparisonTo());
    EXPECT_EQ(readerLoadID(model.selectedEditionID()), QStringLiteral("earlier"));
    ASSERT_EQ(model.libraryTitles().count(ContentUnitID(QStringLiteral("b1"))), 1u);
    // The expected text is the chapter title readerSimpleUnit builds from the id. It is found
    // although the edition list is empty, so titles do not depend on the listed editions.
    EXPECT_EQ(model.libraryTitles().at(ContentUnitID(QStringLiteral("b1"))), QStringLiteral("b1 장"));
}

TEST_F(ReaderLoad, AnOvertakenLoadStopsAtItsNextCheck) {
    source->loadGate = closedGate();
    // Keeps its own reference to the gate, so the first load can still be released after the
    // second has run to its end.
    auto held = source->loadGate;
    auto first = model.load();
    loadModel();  // the second load runs through
    EXPECT_EQ(store->libraryLoads, 1);
    const QString opened = currentUnitID();
    held->settle(true);
    qm::waitFor(std::move(first));
    // Both loads reached the source, but only the second went on to the library. The first
    // resumes, finds itself overtaken and must change nothing, so the open unit is the same as
    // before.
    EXPECT_EQ(source->loads, 2);
    EXPECT_EQ(store->libraryLoads, 1);  // the first never reached the library
    EXPECT_EQ(currentUnitID(), opened);
}

TEST_F(ReaderLoad, AChangeWhileTheLibraryLoadsIsSavedAndLoadedAfreshNeverOverwritten) {
    store->stored.bookmarks = {DoctrineBookmark{BookmarkID(QStringLiteral("OLD")), EditionID(QStringLiteral("e2025")),
                                                RegulationID(QStringLiteral("reg")), ContentUnitID(QStringLiteral("a2")),
                                                QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)}};
    // Collects the bookmarks at every signal and not just at the end, because the old a2 state
    // must not show even for a moment between two updates.
    QList<QStringList> published;
    QObject::connect(&model, &DoctrineDisciplineModel::libraryChanged,
                     [&] { published << readerLoadBookmarkUnits(model.library()); });
    store->libraryLoadGate = closedGate();
    auto libraryGate = store->libraryLoadGate;
    auto loading = model.load();
    ASSERT_EQ(store->libraryLoads, 1);
    store->holdSaves = true;
    // The change falls between the start of the library read and its answer, so the answer
    // released next is already out of date. The model has to drop it, wait for this save, and read
    // the library a second time.
    model.toggleBookmark(readerUnitA1());
    libraryGate->settle(true);  // answers the state from before the change
    ASSERT_EQ(store->saveGates.size(), 1u);
    EXPECT_EQ(store->libraryLoads, 1);  // waits for the save first
    // Lets later saves pass without a gate; the save already waiting is freed only by settling its
    // own gate.
    store->holdSaves = false;
    store->saveGates[0]->settle(true);
    qm::waitFor(std::move(loading));
    EXPECT_EQ(store->libraryLoads, 2);
    EXPECT_EQ(readerLoadBookmarkUnits(model.library()), QStringList{QStringLiteral("a1")});
    EXPECT_FALSE(published.contains(QStringList{QStringLiteral("a2")}));
}

// Holds a save that is going to fail, starts a load behind it, and only then lets it fail. The
// load must wait for the save, report the failure, and keep the unsaved bookmark in the model.
TEST_F(ReaderLoad, ASaveThatFailedBeforeTheLoadIsReportedAndTheChangeKept) {
    loadModel();
    store->failSaves = true;
    store->holdSaves = true;
    model.toggleBookmark(readerUnitA1());
    store->holdSaves = false;
    auto loading = model.load();
    // With the message empty at this point, the one checked at the end can only come from the save
    // that fails during this load.
    EXPECT_FALSE(model.message());  // cleared when the load started
    store->saveGates[0]->settle(true);
    qm::waitFor(std::move(loading));
    EXPECT_EQ(model.message(),
              OptionalText(QStringLiteral("보관함 변경을 저장하지 못했습니다. 앱을 닫기 전에 다시 확인하세요.")));
    EXPECT_EQ(readerLoadBookmarkUnits(model.library()), QStringList{QStringLiteral("a1")});
    EXPECT_EQ(readerLoadEditionIDs(model.editions()), (QStringList{"e2025", "e2023"}));
}

TEST_F(ReaderLoad, DeactivatingWhileTheContentsAreReadPublishesNothing) {
    // The gate is on e2025 because that is the edition a load selects by default. The load is
    // therefore waiting for its contents when the model is deactivated, and what arrives
    // afterwards must be dropped.
    source->tocGates[QStringLiteral("e2025")] = closedGate();
    auto gate = source->tocGates[QStringLiteral("e2025")];
    auto loading = model.load();
    model.deactivate();
    gate->settle(true);
    qm::waitFor(std::move(loading));
    EXPECT_TRUE(model.toc().empty());
    EXPECT_TRUE(model.regulations().empty());
    EXPECT_FALSE(model.currentUnit());
}

// Fails one read in each row. An edition list that cannot be read gives the general message shared
// with the library, while a failure in the regulations of the chosen edition gives the message
// about opening that edition.
TEST_F(ReaderLoad, ReadFailuresSayWhichReadFailed) {
    struct Row {
        bool failEditions, failRegulations;
        QString message;
    };
    const std::vector<Row> rows = {
        {true, false, QStringLiteral("자료 또는 보관함을 읽지 못했습니다. 다시 시도하세요.")},
        {false, true, QStringLiteral("선택한 판본을 열지 못했습니다.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        auto rowSource = std::make_shared<HeldDoctrineSource>();
        rowSource->editionList = {edition(QStringLiteral("e2025"), 2025)};
        rowSource->failEditions = row.failEditions;
        rowSource->failRegulations = row.failRegulations;
        DoctrineDisciplineModel rowModel(rowSource, store, host, clock, sleeper);
        qm::waitFor(rowModel.load());
        EXPECT_EQ(rowModel.message(), OptionalText(row.message));
        EXPECT_TRUE(rowModel.toc().empty());
    }
}

TEST_F(ReaderLoad, ASourceThatIsNotReadyIsShownWithoutAMessage) {
    // The source reports this state as its result and does not fail the call. The load must stop
    // there, before the library is read, and the state itself tells the user why, so no message is
    // set.
    source->stateAfterLoad = DoctrineDataLoadState::unavailable(DoctrineDataSourceError::missingCorpusFile());
    loadModel();
    EXPECT_EQ(model.loadState().kind, DoctrineDataLoadState::Kind::unavailable);
    EXPECT_FALSE(model.message());
    EXPECT_TRUE(model.editions().empty());
    EXPECT_EQ(store->libraryLoads, 0);
}
