/*
 * Loads the editions and the user's library, switches between editions and writes library changes
 * back to the store. load() fills the state, picks the two editions to compare and opens one of
 * them through selectEdition(), then looks up titles for bookmarked and recent units. Each load or
 * selection takes a number from a counter and compares it after an await, so overtaken work stops
 * before it publishes its results. Library changes go through changeLibrary() to persist(), which
 * chains the saves through m_saveTask; load() waits for that chain before it reads the store.
 */
#include "doctrine-ui/DoctrineDisciplineModel.h"

#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-core/DoctrineUserLibraryStore.h"
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineOneShot.h"
#include "doctrine-ui/DoctrineReaderPositionTimer.h"
#include "platform/Clock.h"

#include <QPointer>
#include <algorithm>
#include <unordered_set>

namespace doctrine {

namespace {

const QString kDoctrineModelReadFailed = QStringLiteral("자료 또는 보관함을 읽지 못했습니다. 다시 시도하세요.");
const QString kDoctrineModelSaveFailed =
    QStringLiteral("보관함 변경을 저장하지 못했습니다. 앱을 닫기 전에 다시 확인하세요.");
const QString kDoctrineModelEditionFailed = QStringLiteral("선택한 판본을 열지 못했습니다.");

// One save in the chain: waits for the previous one (whatever it gave), then stores the state.
// Holds the model weakly and the store strongly, so a save outlives a closed reader.
qm::Task<void> runDoctrineLibrarySave(QPointer<DoctrineDisciplineModel> model,
                                      std::shared_ptr<DoctrineUserLibraryStore> store,
                                      std::shared_ptr<DoctrineOneShot> previous, DoctrineUserLibraryState state,
                                      std::shared_ptr<DoctrineOneShot> outcome) {
    // The result is ignored on purpose: this state is a full snapshot, so it can be stored even if
    // the earlier save failed.
    if (previous) co_await wait(previous);
    bool saved = false;
    try {
        auto saving = store->saveLibraryState(std::move(state));
        co_await std::move(saving);
        saved = true;
    } catch (...) {
    }
    if (!saved && model) model->setMessage(kDoctrineModelSaveFailed);
    // Has to be reached on the failing path as well, because the next save and anyone in
    // waitForPersistence() wait for it; that is why the exception is swallowed above.
    outcome->settle(saved);
}

// The result points into the given vector and holds only while that vector is left unchanged; null
// means no edition of that year.
const Edition* doctrineFirstEditionOfYear(const std::vector<Edition>& editions, int64_t year) {
    auto it = std::find_if(editions.begin(), editions.end(), [year](const Edition& e) { return e.editionYear == year; });
    return it == editions.end() ? nullptr : &*it;
}

}  // namespace

DoctrineDisciplineModel::DoctrineDisciplineModel(std::shared_ptr<DoctrineDataSource> dataSource,
                                                 std::shared_ptr<DoctrineUserLibraryStore> libraryStore,
                                                 std::shared_ptr<CitationHostAdapter> host,
                                                 std::shared_ptr<qm::Clock> clock, std::shared_ptr<qm::Sleeper> sleeper,
                                                 QObject* parent)
    : QObject(parent),
      m_dataSource(std::move(dataSource)),
      m_libraryStore(std::move(libraryStore)),
      m_clock(std::move(clock)),
      m_sleeper(std::move(sleeper)),
      m_citation(new DoctrineCitationFlow(std::move(host), this)) {
    m_tab = DoctrineReaderTab::reader;
    m_textSize = 17;
    connect(m_citation, &DoctrineCitationFlow::changed, this, &DoctrineDisciplineModel::citationChanged);
}

void DoctrineDisciplineModel::dismissCitation() { m_citation->dismiss(); }

// Stops just the position timer. Saves already started hold the store themselves and run to their
// end.
DoctrineDisciplineModel::~DoctrineDisciplineModel() {
    if (m_readerPositionTask) m_readerPositionTask->cancel();
}

qm::Task<void> DoctrineDisciplineModel::load() {
    QPointer<DoctrineDisciplineModel> alive(this);
    persistPendingReaderPosition();
    ++m_readerPositionGeneration;
    cancelReaderPositionTimer();
    m_active = true;
    // Together with m_active this number is what isCurrentLoad() tests; a second load() or a
    // deactivate() changes it and ends this one at its next check.
    const int64_t request = ++m_lifecycle;
    setLoadState(DoctrineDataLoadState::loading());
    setMessage(std::nullopt);

    co_await m_dataSource->load();
    if (!alive || !isCurrentLoad(request)) co_return;
    setLoadState(co_await m_dataSource->loadState());
    if (!alive || !isCurrentLoad(request)) co_return;
    if (loadState().kind != DoctrineDataLoadState::Kind::ready) co_return;

    std::vector<Edition> loaded;
    bool failed = false;
    try {
        loaded = co_await m_dataSource->editions();
    } catch (...) {
        // The handler records the failure and touches no member, since the model may be gone; the
        // alive check comes first.
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        if (isCurrentLoad(request)) setMessage(kDoctrineModelReadFailed);
        co_return;
    }
    if (!alive || !isCurrentLoad(request)) co_return;

    std::optional<DoctrineUserLibraryState> state;
    try {
        auto libraryLoad = loadLibraryStateAfterPendingSaves(request);
        state = co_await std::move(libraryLoad);
    } catch (...) {
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        if (isCurrentLoad(request)) setMessage(kDoctrineModelReadFailed);
        co_return;
    }
    if (!alive || !isCurrentLoad(request)) co_return;

    // Newest first, so front() is the latest edition and back() the oldest; the stable sort keeps
    // the source's order within one year.
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const Edition& a, const Edition& b) { return a.editionYear > b.editionYear; });
    setEditions(loaded);
    // No state means that a pending save failed, and then the library in memory, with its unsaved
    // change, stays in place.
    if (state) setLibrary(*state);

    // Editions of 2021, 2023 and 2025 give 2023 against 2025. With just 2022 and 2024 neither year
    // is found, so the oldest and the newest are taken. A single edition is compared with itself,
    // and an empty list leaves both unset.
    const Edition* from = doctrineFirstEditionOfYear(loaded, 2023);
    if (!from && !loaded.empty()) from = &loaded.back();
    const Edition* to = doctrineFirstEditionOfYear(loaded, 2025);
    if (!to && !loaded.empty()) to = &loaded.front();
    setComparisonFrom(from ? OptionalEditionID(from->id) : std::nullopt);
    setComparisonTo(to ? OptionalEditionID(to->id) : std::nullopt);

    if (to) {
        auto selecting = selectEdition(to->id, true);
        co_await std::move(selecting);
    }
    if (!alive) co_return;
    co_await resolveLibraryTitles();
}

// Reads the store only at a moment when no library change overlaps. If both counters stand at 4
// and a bookmark toggled during the read makes them 5, the state read is out of date, so the loop
// waits for the new save and reads again. Returns none when the load is overtaken or the awaited
// save failed; an exception from the store passes to load().
qm::Task<std::optional<DoctrineUserLibraryState>> DoctrineDisciplineModel::loadLibraryStateAfterPendingSaves(
    int64_t request) {
    QPointer<DoctrineDisciplineModel> alive(this);
    while (alive && isCurrentLoad(request)) {
        const int64_t mutation = m_libraryMutationGeneration;
        const int64_t saves = m_librarySaveGeneration;
        auto pending = m_saveTask;
        if (pending) {
            const bool saved = co_await wait(pending);
            if (!alive || !isCurrentLoad(request)) co_return std::nullopt;
            // Another save was started during the wait, so this result no longer speaks for the
            // latest state.
            if (mutation != m_libraryMutationGeneration || saves != m_librarySaveGeneration) continue;
            // The store is now behind the library in memory; reading it would undo the user's
            // change on screen.
            if (!saved) {
                setMessage(kDoctrineModelSaveFailed);
                co_return std::nullopt;
            }
        }
        DoctrineUserLibraryState state = co_await m_libraryStore->loadLibraryState();
        if (!alive || !isCurrentLoad(request)) co_return std::nullopt;
        if (mutation == m_libraryMutationGeneration && saves == m_librarySaveGeneration) co_return state;
    }
    co_return std::nullopt;
}

qm::Task<void> DoctrineDisciplineModel::selectEdition(EditionID edition, bool restoreLastRead) {
    QPointer<DoctrineDisciplineModel> alive(this);
    // Has to come before the pending position is reset below, or the last place read in the old
    // edition would be lost.
    persistPendingReaderPosition();
    const int64_t generation = ++m_editionGeneration;
    ++m_navigationGeneration;
    ++m_searchGeneration;
    setReaderContentGeneration(readerContentGeneration() + 1);
    ++m_readerPositionGeneration;
    cancelReaderPositionTimer();
    m_pendingReaderPosition.reset();

    // Everything belonging to the old edition is cleared before the first await, so the screen
    // does not show its units under the new selection.
    setSelectedEditionID(edition);
    setToc({});
    setRegulations({});
    setCurrentUnit(std::nullopt);
    setHighlight(std::nullopt);
    setRequestedScrollTarget(std::nullopt);
    setReaderScrollRequest(std::nullopt);
    setSearchResults({});
    setSelectedCitationBlockID(std::nullopt);
    dismissCitation();
    setIsSearching(false);

    // Both asked at once; the table of contents is awaited first.
    std::vector<TableOfContentsEntry> entries;
    std::vector<Regulation> regs;
    bool failed = false;
    auto tocTask = m_dataSource->tableOfContents(edition);
    auto regulationsTask = m_dataSource->regulations(edition);
    try {
        entries = co_await std::move(tocTask);
    } catch (...) {
        failed = true;
    }
    // Awaited even when the table of contents failed, so the second request is not abandoned
    // halfway.
    try {
        regs = co_await std::move(regulationsTask);
    } catch (...) {
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        if (m_editionGeneration == generation) setMessage(kDoctrineModelEditionFailed);
        co_return;
    }
    if (!m_active || m_editionGeneration != generation || selectedEditionID() != OptionalEditionID(edition)) co_return;
    setToc(entries);
    setRegulations(regs);
    if (!restoreLastRead) co_return;

    auto stored = library().lastReadByEdition.find(edition);
    if (stored != library().lastReadByEdition.end()) {
        // Copied out, because the library may be replaced while the unit is being opened and the
        // iterator would then dangle.
        const DoctrineLastReadPosition position = stored->second;
        // A stored unit that the table of contents no longer lists is passed over, and the first
        // entry opens instead. With no entries nothing is opened.
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const TableOfContentsEntry& e) { return e.unitID == position.unitID; });
        if (listed) {
            persistPendingReaderPosition();
            auto opening = openAt(position.unitID, std::nullopt, position);
            co_await std::move(opening);
            co_return;
        }
    }
    if (!entries.empty()) {
        auto opening = open(entries.front().unitID, std::nullopt);
        co_await std::move(opening);
    }
}

// Writes the reading position first, then raises the counters so that loads, openings, searches
// and comparisons still waiting are recognised as overtaken. Saves are left to finish.
void DoctrineDisciplineModel::deactivate() {
    persistPendingReaderPosition();
    cancelReaderPositionTimer();
    m_active = false;
    ++m_lifecycle;
    ++m_editionGeneration;
    ++m_navigationGeneration;
    ++m_searchGeneration;
    ++m_comparisonGeneration;
    dismissCitation();
}

void DoctrineDisciplineModel::persist() {
    auto previous = m_saveTask;
    DoctrineUserLibraryState state = library();
    ++m_librarySaveGeneration;
    auto outcome = std::make_shared<DoctrineOneShot>();
    // Replaced before the save starts, so whoever asks from here on waits for the newest one.
    // After three quick changes the third save waits for the second and that for the first, and
    // the store ends with the third state.
    m_saveTask = outcome;
    // Detached: the task runs on by itself; the outcome is how others wait for it.
    runDoctrineLibrarySave(QPointer<DoctrineDisciplineModel>(this), m_libraryStore, std::move(previous),
                           std::move(state), outcome);
}

// The library has to be set before persist(), which takes its snapshot from library(). The counter
// goes up first, so a load reading the store meanwhile sees the change.
void DoctrineDisciplineModel::changeLibrary(DoctrineUserLibraryState state) {
    ++m_libraryMutationGeneration;
    setLibrary(state);
    persist();
}

qm::Task<void> DoctrineDisciplineModel::waitForPersistence() {
    QPointer<DoctrineDisciplineModel> alive(this);
    // The timer comes first because its write may start a save; m_saveTask is read only afterwards
    // to include that one.
    if (m_readerPositionTask) {
        auto done = m_readerPositionTask->finished;
        co_await wait(done);
        if (!alive) co_return;
    }
    if (auto pending = m_saveTask) co_await wait(pending);
}

// Edits a copy of the map and sets it back whole, so the change goes through the published setter.
void DoctrineDisciplineModel::recordLibraryTitle(const ContentUnit& unit) {
    auto titles = libraryTitles();
    titles[unit.id] = unit.hierarchyDisplayPath();
    setLibraryTitles(titles);
}

qm::Task<void> DoctrineDisciplineModel::resolveLibraryTitles() {
    QPointer<DoctrineDisciplineModel> alive(this);
    const int64_t request = m_lifecycle;
    std::vector<ContentUnitID> ids;
    // A unit that is both bookmarked and recent is fetched once: bookmarks A, B and recent B, C
    // give A, B, C.
    std::unordered_set<ContentUnitID> seen;
    for (const auto& b : library().bookmarks)
        if (seen.insert(b.unitID).second) ids.push_back(b.unitID);
    for (const auto& r : library().recent)
        if (seen.insert(r.id).second) ids.push_back(r.id);
    // By index with copies: no reference may live across a suspension (g++ 12 loses them).
    for (size_t i = 0; i < ids.size(); ++i) {
        const ContentUnitID id = ids[i];
        std::optional<ContentUnit> found;
        try {
            auto fetching = m_dataSource->unit(id);
            found = co_await std::move(fetching);
        } catch (...) {
        }
        if (!alive) co_return;
        // A unit that could not be fetched gets no new title. After a deactivate() or a new load
        // the remaining lookups still run, but their titles are not recorded.
        if (found && m_active && m_lifecycle == request) recordLibraryTitle(*found);
    }
}

}  // namespace doctrine
