// The model's search of the selected edition, comparison of two editions, and bookmarks.
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "foundation/Ids.h"
#include "platform/Clock.h"

#include <QPointer>
#include <algorithm>

namespace doctrine {

namespace {

const QString kDoctrineSearchFailed = QStringLiteral("검색하지 못했습니다. 다시 시도하세요.");
const QString kDoctrineComparisonFailed = QStringLiteral("두 판본의 비교 자료를 읽지 못했습니다.");

// Emptiness ignores white space and line breaks at both ends only.
bool doctrineQueryIsBlank(const QString& query) {
    // An empty query never enters the loop and so counts as blank.
    for (QChar c : query)
        if (!c.isSpace()) return false;
    return true;
}

}  // namespace

// Raising the generation makes a running search discard its results. That search then returns
// without clearing the busy flag, so the flag is cleared here.
void DoctrineDisciplineModel::queryChanged() {
    ++m_searchGeneration;
    setSearchResults({});
    setIsSearching(false);
}

// Generation, query and edition are noted before the wait and compared afterwards, so results
// appear only if they still answer what is being asked.
qm::Task<void> DoctrineDisciplineModel::search() {
    QPointer<DoctrineDisciplineModel> alive(this);
    const int64_t generation = ++m_searchGeneration;
    const QString query = this->query();
    const OptionalEditionID edition = selectedEditionID();
    // The generation has already gone up by now, so a blank query also invalidates a search still
    // under way.
    if (!edition || doctrineQueryIsBlank(query)) {
        setSearchResults({});
        setIsSearching(false);
        co_return;
    }
    setIsSearching(true);
    std::vector<SearchResult> results;
    bool failed = false;
    try {
        auto searching = m_dataSource->search(query, *edition, searchLimit);
        results = co_await std::move(searching);
    } catch (...) {
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        // Only the newest search may clear the flag or show the message; an older failure must not
        // disturb the one that replaced it.
        if (m_searchGeneration == generation) {
            setIsSearching(false);
            setMessage(kDoctrineSearchFailed);
        }
        co_return;
    }
    if (!m_active || m_searchGeneration != generation || selectedEditionID() != edition || this->query() != query)
        co_return;
    setSearchResults(results);
    setIsSearching(false);
}

// Old results, index and busy flag are reset before the choice is examined, so changing an edition
// never leaves the previous pair's comparison on view. A missing edition, or the same one on both
// sides, ends with an empty list and no request.
qm::Task<void> DoctrineDisciplineModel::loadComparisons() {
    QPointer<DoctrineDisciplineModel> alive(this);
    const int64_t generation = ++m_comparisonGeneration;
    setComparisons({});
    setComparisonIndex(0);
    setIsComparing(false);
    const OptionalEditionID from = comparisonFrom();
    const OptionalEditionID to = comparisonTo();
    if (!from || !to || *from == *to) {
        setComparisons({});
        co_return;
    }
    setIsComparing(true);
    std::vector<DoctrineComparisonResult> results;
    bool failed = false;
    try {
        auto comparing = m_dataSource->comparisons(*from, *to);
        results = co_await std::move(comparing);
    } catch (...) {
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        if (m_comparisonGeneration == generation) {
            setIsComparing(false);
            setMessage(kDoctrineComparisonFailed);
        }
        co_return;
    }
    // Results are dropped when a newer load has begun or either side now names another edition.
    if (!m_active || m_comparisonGeneration != generation || comparisonFrom() != from || comparisonTo() != to)
        co_return;
    setComparisons(results);
    setComparisonIndex(0);
    setIsComparing(false);
}

// With a filter, keeps the results whose changes include it. Without one, results with no change
// at all are still left out.
std::vector<DoctrineComparisonResult> DoctrineDisciplineModel::filteredComparisons() const {
    std::vector<DoctrineComparisonResult> kept;
    for (const auto& result : comparisons()) {
        const bool passes = changeFilter() ? result.changes.contains(*changeFilter()) : !result.changes.isEmpty();
        if (passes) kept.push_back(result);
    }
    return kept;
}

// Bookmarks are matched by unit, not by bookmark id: if the unit has two, one toggle removes both,
// and the next adds a single new one.
void DoctrineDisciplineModel::toggleBookmark(const ContentUnit& unit) {
    DoctrineUserLibraryState next = library();
    auto& marks = next.bookmarks;
    const auto ofUnit = [&](const DoctrineBookmark& b) { return b.unitID == unit.id; };
    if (std::any_of(marks.begin(), marks.end(), ofUnit)) {
        marks.erase(std::remove_if(marks.begin(), marks.end(), ofUnit), marks.end());
    } else {
        marks.push_back(DoctrineBookmark{BookmarkID(qm::newUuidString()), unit.editionID, unit.regulationID, unit.id,
                                         m_clock->now()});
    }
    changeLibrary(std::move(next));
}

// Removes by the bookmark's own id, so other bookmarks of the same unit stay. An unknown id
// removes nothing, but changeLibrary is still called.
void DoctrineDisciplineModel::removeBookmark(const BookmarkID& id) {
    DoctrineUserLibraryState next = library();
    auto& marks = next.bookmarks;
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const DoctrineBookmark& b) { return b.id == id; }),
                marks.end());
    changeLibrary(std::move(next));
}

}  // namespace doctrine
