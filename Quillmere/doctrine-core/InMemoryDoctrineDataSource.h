#pragma once
// Serves a corpus held in memory once the corpus validator has passed it. No operation
// ever suspends; the lock makes the source safe to share between threads.
#include "doctrine-core/DoctrineCorpus.h"
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-core/DoctrineSearchEngine.h"

#include <memory>
#include <mutex>

namespace doctrine {

class InMemoryDoctrineDataSource : public DoctrineDataSource {
public:
    // Validates nothing here; the summary is not checked against the corpus.
    InMemoryDoctrineDataSource(DoctrineCorpus corpus, DoctrineDataPackSummary summary);

    qm::Task<DoctrineDataLoadState> loadState() override;
    qm::Task<void> load() override;
    qm::Task<std::vector<Edition>> editions() override;
    qm::Task<std::vector<Regulation>> regulations(EditionID edition) override;
    qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID edition) override;
    qm::Task<std::optional<ContentUnit>> unit(ContentUnitID id) override;
    qm::Task<std::vector<SearchResult>> search(QString query, EditionID edition, int64_t limit) override;
    qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID from, EditionID to) override;

    // The same, without a coroutine frame (load() and the data operations run these).
    DoctrineDataLoadState currentLoadState() const;
    void loadNow();
    std::vector<DoctrineComparisonResult> comparisonsNow(const EditionID& from, const EditionID& to) const;

private:
    DoctrineCorpus loaded() const;  // throws notLoaded

    const DoctrineCorpus m_corpus;
    const DoctrineDataPackSummary m_summary;
    mutable std::mutex m_lock;
    DoctrineDataLoadState m_state;
    std::optional<DoctrineCorpus> m_loaded;
    std::shared_ptr<const DoctrineSearchEngine> m_search;  // keeps each searched edition's texts
};

}  // namespace doctrine
