/*
 * Turns a store's active pack into an in-memory source and forwards the document queries to it.
 * load() does the reading in loadFrom, away from the lock, and then swaps state and data in
 * together under m_lock. Queries take their own reference to the current source through backing(),
 * so a swap does not pull it from under one already running; until a load has succeeded they throw
 * notLoaded.
 */
#include "doctrine-core/ValidatedPackDoctrineDataSource.h"

#include "foundation/Files.h"

namespace doctrine {

ValidatedPackDoctrineDataSource::ValidatedPackDoctrineDataSource(std::shared_ptr<DataPackStore> packStore)
    : m_store(std::move(packStore)) {}

qm::Task<DoctrineDataLoadState> ValidatedPackDoctrineDataSource::loadState() {
    std::lock_guard lock(m_lock);
    co_return m_state;
}

// Touches no member, so it can run detached from the object. The failures caught here come back as
// an unavailable state with no data.
ValidatedPackDoctrineDataSource::Outcome ValidatedPackDoctrineDataSource::loadFrom(DataPackStore& store) {
    auto unavailable = [](DoctrineDataSourceError e) { return Outcome{std::nullopt, DoctrineDataLoadState::unavailable(std::move(e))}; };
    try {
        ValidatedDataPack pack = store.loadActiveValidatedPack();
        // Points into pack.manifest.files, so pack must stay put until the corpus has been read;
        // it is moved only in the final return.
        const DataPackFileEntry* corpusFile = nullptr;
        int corpusFiles = 0;
        // Keeps the first corpus entry but counts them all: none or two both end in
        // missingCorpusFile.
        for (const auto& f : pack.manifest.files)
            if (f.role == DataPackFileRole::corpus && corpusFiles++ == 0) corpusFile = &f;
        if (corpusFiles != 1) throw DoctrineDataSourceError::missingCorpusFile();
        // Read through the pack's checks: a file changed since the store validated it is
        // refused with its size or digest error, never served unchecked.
        const auto bytes = DataPackValidator::validatedData(corpusFile->relativePath, DataPackFileRole::corpus, pack);
        if (!bytes) throw DoctrineDataSourceError::missingCorpusFile();
        DoctrineCorpus corpus;
        try {
            corpus = DoctrineCorpus::decode(*bytes);
        } catch (const qm::json::JsonDecodeError& e) {
            throw DoctrineDataSourceError::malformedCorpus(e.describe());
        }
        DoctrineDataPackSummary summary{pack.manifest.packVersion, pack.manifest.schemaVersion, {}};
        for (const auto& e : pack.manifest.editions) summary.editionIDs.push_back(e.editionID);
        auto backing = std::make_shared<InMemoryDoctrineDataSource>(std::move(corpus), std::move(summary));
        // Has to run before the state is read below; a source that does not come out ready is
        // dropped and only its state is passed on.
        backing->loadNow();
        DoctrineDataLoadState state = backing->currentLoadState();
        if (state.kind != DoctrineDataLoadState::Kind::ready) return Outcome{std::nullopt, std::move(state)};
        return Outcome{Loaded{std::move(backing), std::move(pack)}, std::move(state)};
    } catch (const DoctrineDataSourceError& e) {
        return unavailable(e);
    } catch (const DataPackError& e) {
        return unavailable(DoctrineDataSourceError::dataPack(e));
    } catch (const std::exception& e) {
        // Other standard exceptions end here, including one from the store, and are reported as
        // malformedCorpus too.
        return unavailable(DoctrineDataSourceError::malformedCorpus(QString::fromLocal8Bit(e.what())));
    }
}

qm::Task<void> ValidatedPackDoctrineDataSource::load() {
    {
        // The previous data stays served until this load ends.
        std::lock_guard lock(m_lock);
        m_state = DoctrineDataLoadState::loading();
    }
    // Holds its own reference to the store and does not capture this, so the read can outlive the
    // source.
    auto work = [store = m_store] { return loadFrom(*store); };
    // Taken before the await, because afterwards the object, m_lifetime included, may be gone.
    const qm::Lifetime::Watch alive = m_lifetime.watch();
    Outcome outcome = co_await qm::runDetached(std::move(work));
    if (!alive) co_return;  // the source went away while its pack was read
    std::lock_guard lock(m_lock);
    // A failed load brings an empty outcome.loaded, so the earlier data is dropped here and
    // queries throw notLoaded again.
    m_state = std::move(outcome.state);
    m_loaded = std::move(outcome.loaded);
}

std::shared_ptr<InMemoryDoctrineDataSource> ValidatedPackDoctrineDataSource::backing() const {
    std::lock_guard lock(m_lock);
    if (!m_loaded) throw DoctrineDataSourceError::notLoaded();
    return m_loaded->backing;
}

// The pointer returned by backing() lives until the whole expression ends, await included, and so
// keeps the old source alive if a load replaces it meanwhile.
qm::Task<std::vector<Edition>> ValidatedPackDoctrineDataSource::editions() { co_return co_await backing()->editions(); }

qm::Task<std::vector<Regulation>> ValidatedPackDoctrineDataSource::regulations(EditionID edition) {
    co_return co_await backing()->regulations(edition);
}

qm::Task<std::vector<TableOfContentsEntry>> ValidatedPackDoctrineDataSource::tableOfContents(EditionID edition) {
    co_return co_await backing()->tableOfContents(edition);
}

qm::Task<std::optional<ContentUnit>> ValidatedPackDoctrineDataSource::unit(ContentUnitID id) {
    co_return co_await backing()->unit(id);
}

qm::Task<std::vector<SearchResult>> ValidatedPackDoctrineDataSource::search(QString query, EditionID edition, int64_t limit) {
    co_return co_await backing()->search(query, edition, limit);
}

qm::Task<std::vector<DoctrineComparisonResult>> ValidatedPackDoctrineDataSource::comparisons(EditionID from, EditionID to) {
    co_return co_await backing()->comparisons(from, to);
}

qm::Task<std::optional<QByteArray>> ValidatedPackDoctrineDataSource::assetData(ImageContent image) {
    // Copied under the lock so that the file is read without it and against one manifest, even if
    // a load swaps packs.
    ValidatedDataPack pack;
    {
        std::lock_guard lock(m_lock);
        if (!m_loaded) throw DoctrineDataSourceError::notLoaded();
        pack = m_loaded->pack;
    }
    // Read and checked again on every request, off the calling thread.
    auto work = [pack, path = image.resourcePath] {
        return DataPackValidator::validatedData(path, DataPackFileRole::asset, pack);
    };
    co_return co_await qm::runDetached(std::move(work));
}

}  // namespace doctrine
