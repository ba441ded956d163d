#pragma once
// The one state object behind the doctrine reader's screens: editions, the open unit, search,
// comparison and the user's library. Every operation runs on the main thread; superseded work
// is recognised by generation counters (checked after each await), never by locks. Saves of
// the library run one after another in the order they were started and are never cancelled.
#include "doctrine-core/CitationPayload.h"
#include "doctrine-core/DoctrineComparisonResult.h"
#include "doctrine-core/DoctrineDataLoadState.h"
#include "doctrine-core/DoctrineUserLibraryState.h"
#include "doctrine-core/Edition.h"
#include "doctrine-core/Regulation.h"
#include "doctrine-core/SearchResult.h"
#include "doctrine-core/TableOfContentsEntry.h"
#include "doctrine-ui/DoctrineReaderScrollRequest.h"
#include "doctrine-ui/DoctrineReaderTab.h"
#include "doctrine-ui/DoctrineVisibleTextPosition.h"
#include "foundation/Async.h"
#include "foundation/Published.h"

#include <QObject>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {
class Clock;
}

namespace doctrine {

class CitationHostAdapter;
class DoctrineCitationFlow;
class DoctrineDataSource;
class DoctrineUserLibraryStore;
class DoctrineOneShot;

using DoctrineLibraryTitles = std::unordered_map<ContentUnitID, QString>;
using OptionalContentUnit = std::optional<ContentUnit>;
using OptionalSearchResult = std::optional<SearchResult>;
using OptionalEditionID = std::optional<EditionID>;
using OptionalContentBlockID = std::optional<ContentBlockID>;
using OptionalText = std::optional<QString>;
using OptionalScrollRequest = std::optional<DoctrineReaderScrollRequest>;
using OptionalComparisonChange = std::optional<ComparisonChange>;

class DoctrineDisciplineModel : public QObject {
    Q_OBJECT
    QM_PUBLISHED(std::vector<Edition>, editions, setEditions)
    QM_PUBLISHED(std::vector<Regulation>, regulations, setRegulations)
    QM_PUBLISHED(std::vector<TableOfContentsEntry>, toc, setToc)
    QM_PUBLISHED(OptionalContentUnit, currentUnit, setCurrentUnit)
    QM_PUBLISHED(std::vector<SearchResult>, searchResults, setSearchResults)
    QM_PUBLISHED(std::vector<DoctrineComparisonResult>, comparisons, setComparisons)
    QM_PUBLISHED(DoctrineDataLoadState, loadState, setLoadState)
    QM_PUBLISHED(OptionalEditionID, selectedEditionID, setSelectedEditionID)
    QM_PUBLISHED(DoctrineUserLibraryState, library, setLibrary)
    QM_PUBLISHED(DoctrineLibraryTitles, libraryTitles, setLibraryTitles)
    QM_PUBLISHED(OptionalSearchResult, highlight, setHighlight)
    QM_PUBLISHED(OptionalText, requestedScrollTarget, setRequestedScrollTarget)
    QM_PUBLISHED(OptionalScrollRequest, readerScrollRequest, setReaderScrollRequest)
    QM_PUBLISHED(int64_t, readerContentGeneration, setReaderContentGeneration)
    QM_PUBLISHED(OptionalText, message, setMessage)
    QM_PUBLISHED(bool, isSearching, setIsSearching)
    QM_PUBLISHED(bool, isComparing, setIsComparing)
    QM_PUBLISHED(DoctrineReaderTab, tab, setTab)
    // Written out: the operation queryChanged() takes the name the macro would give the signal.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryTextChanged)
    QM_PUBLISHED(double, textSize, setTextSize)
    QM_PUBLISHED(OptionalContentBlockID, selectedCitationBlockID, setSelectedCitationBlockID)
    QM_PUBLISHED(OptionalEditionID, comparisonFrom, setComparisonFrom)
    QM_PUBLISHED(OptionalEditionID, comparisonTo, setComparisonTo)
    QM_PUBLISHED(OptionalComparisonChange, changeFilter, setChangeFilter)
    QM_PUBLISHED(int64_t, comparisonIndex, setComparisonIndex)

public:
    const QString& query() const { return m_query; }
    void setQuery(const QString& value) {
        m_query = value;
        Q_EMIT queryTextChanged();
    }
    Q_SIGNAL void queryTextChanged();

    static constexpr int64_t searchLimit = 300;
    static constexpr size_t recentLimit = 30;
    static constexpr std::chrono::milliseconds readerPositionDelay{200};

    // The clock dates recent items and bookmarks; the sleeper times the reading-position write.
    // The host is where citations go; the model makes the one citation flow for it.
    DoctrineDisciplineModel(std::shared_ptr<DoctrineDataSource> dataSource,
                            std::shared_ptr<DoctrineUserLibraryStore> libraryStore,
                            std::shared_ptr<CitationHostAdapter> host, std::shared_ptr<qm::Clock> clock,
                            std::shared_ptr<qm::Sleeper> sleeper, QObject* parent = nullptr);
    ~DoctrineDisciplineModel() override;

    DoctrineDataSource& dataSource() const { return *m_dataSource; }
    DoctrineUserLibraryStore& libraryStore() const { return *m_libraryStore; }
    DoctrineCitationFlow& citation() const { return *m_citation; }

    qm::Task<void> load();
    void deactivate();
    qm::Task<void> selectEdition(EditionID edition, bool restoreLastRead);
    qm::Task<void> waitForPersistence();

    // Navigation and reading positions.
    qm::Task<void> open(ContentUnitID unit, std::optional<SearchResult> match);
    void recordVisibleTextPosition(const DoctrineVisibleTextPosition& position);
    void completeProgrammaticScroll(int64_t generation);
    // The reader screen's writes around carrying out a request.
    void beginProgrammaticScroll(int64_t generation);
    void programmaticScrollInterrupted(int64_t generation);
    void programmaticScrollFailed(int64_t generation);
    const std::optional<int64_t>& programmaticScrollGeneration() const { return m_programmaticScrollGeneration; }

    // Search, comparison and bookmarks.
    void queryChanged();
    qm::Task<void> search();
    qm::Task<void> loadComparisons();
    std::vector<DoctrineComparisonResult> filteredComparisons() const;
    void toggleBookmark(const ContentUnit& unit);
    void removeBookmark(const BookmarkID& id);

    // Citing: the open unit (or its selected paragraph) as the flow would send it, or none.
    std::optional<CitationPayload> citationPayload() const;
    // Ends any earlier citation, records the selection, then starts the flow on the payload.
    qm::Task<void> prepareCitation(std::optional<ContentBlockID> blockID, qm::CancellationToken cancellation = {});

    static const QString excludedBlockReason;

    // Counters a caller may watch; they only grow.
    int64_t libraryMutationGeneration() const { return m_libraryMutationGeneration; }
    int64_t librarySaveGeneration() const { return m_librarySaveGeneration; }
    int64_t navigationGeneration() const { return m_navigationGeneration; }
    int64_t editionGeneration() const { return m_editionGeneration; }
    int64_t readerPositionGeneration() const { return m_readerPositionGeneration; }
    bool hasPendingReaderPosition() const { return m_pendingReaderPosition.has_value(); }
    bool isActive() const { return m_active; }

Q_SIGNALS:
    // The citation flow announced a change; views that watch only the model redraw on it.
    void citationChanged();

public:
    // The stored position re-anchored to the unit as it is now, or none when it no longer fits.
    static std::optional<DoctrineLastReadPosition> normalized(const std::optional<DoctrineLastReadPosition>& position,
                                                              const ContentUnit& unit);
    // A block that has raw text and is neither a heading nor an attachment.
    static bool isExactReaderTextBlock(const ContentBlock& block);

private:
    // The library screen reopens a saved position through the private opening.
    friend class LibraryScreen;
    struct ReaderPositionTimer;

    void persist();
    qm::Task<std::optional<DoctrineUserLibraryState>> loadLibraryStateAfterPendingSaves(int64_t request);
    qm::Task<void> resolveLibraryTitles();
    qm::Task<void> openAt(ContentUnitID unit, std::optional<SearchResult> match,
                          std::optional<DoctrineLastReadPosition> restoredPosition);
    void showOpenedUnit(const ContentUnit& unit, const std::optional<SearchResult>& match,
                        const std::optional<DoctrineLastReadPosition>& restoredPosition);
    void recordLibraryTitle(const ContentUnit& unit);
    bool isCurrentLoad(int64_t request) const { return m_active && m_lifecycle == request; }
    void requestScroll(std::optional<QString> target, std::optional<ContentBlockID> rawTextBlock,
                       std::optional<int64_t> offset);
    void persistPendingReaderPosition();
    void cancelReaderPositionTimer();
    void changeLibrary(DoctrineUserLibraryState state);
    void dismissCitation();

    std::shared_ptr<DoctrineDataSource> m_dataSource;
    std::shared_ptr<DoctrineUserLibraryStore> m_libraryStore;
    std::shared_ptr<qm::Clock> m_clock;
    std::shared_ptr<qm::Sleeper> m_sleeper;
    DoctrineCitationFlow* m_citation = nullptr;  // a child: lives as long as the model

    QString m_query;
    int64_t m_lifecycle = 0;
    int64_t m_editionGeneration = 0;
    int64_t m_navigationGeneration = 0;
    int64_t m_searchGeneration = 0;
    int64_t m_comparisonGeneration = 0;
    int64_t m_libraryMutationGeneration = 0;
    int64_t m_librarySaveGeneration = 0;
    int64_t m_readerRequestGeneration = 0;
    int64_t m_readerPositionGeneration = 0;
    bool m_active = false;
    std::shared_ptr<DoctrineOneShot> m_saveTask;
    std::shared_ptr<ReaderPositionTimer> m_readerPositionTask;
    std::optional<DoctrineVisibleTextPosition> m_pendingReaderPosition;
    std::optional<int64_t> m_programmaticScrollGeneration;
};

}  // namespace doctrine
