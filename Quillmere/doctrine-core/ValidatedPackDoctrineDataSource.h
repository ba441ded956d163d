#pragma once
// Serves the active validated pack of a data-pack store: its corpus through an in-memory
// source, its assets read and checked again at every request. A reload keeps serving the
// previous data until it ends; when loads overlap, the one that finishes last decides.
#include "doctrine-core/DataPackStore.h"
#include "doctrine-core/InMemoryDoctrineDataSource.h"

#include <memory>
#include <mutex>

namespace doctrine {

class ValidatedPackDoctrineDataSource : public DoctrineDataSource {
public:
    // Touches neither the disk nor the store.
    explicit ValidatedPackDoctrineDataSource(std::shared_ptr<DataPackStore> packStore);

    qm::Task<DoctrineDataLoadState> loadState() override;
    qm::Task<void> load() override;
    qm::Task<std::vector<Edition>> editions() override;
    qm::Task<std::vector<Regulation>> regulations(EditionID edition) override;
    qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID edition) override;
    qm::Task<std::optional<ContentUnit>> unit(ContentUnitID id) override;
    qm::Task<std::vector<SearchResult>> search(QString query, EditionID edition, int64_t limit) override;
    qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID from, EditionID to) override;
    // Throws notLoaded without a pack; passes the pack validator's errors on unchanged.
    qm::Task<std::optional<QByteArray>> assetData(ImageContent image) override;

private:
    struct Loaded {
        std::shared_ptr<InMemoryDoctrineDataSource> backing;
        ValidatedDataPack pack;
    };
    // What one load arrives at: a backing source and its pack, or the failure.
    struct Outcome {
        std::optional<Loaded> loaded;
        DoctrineDataLoadState state;
    };
    static Outcome loadFrom(DataPackStore& store);
    std::shared_ptr<InMemoryDoctrineDataSource> backing() const;  // throws notLoaded

    const std::shared_ptr<DataPackStore> m_store;
    mutable std::mutex m_lock;
    DoctrineDataLoadState m_state;
    std::optional<Loaded> m_loaded;
    qm::Lifetime m_lifetime;
};

}  // namespace doctrine
