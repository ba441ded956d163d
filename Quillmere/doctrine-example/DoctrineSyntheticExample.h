#pragma once
// A complete, self-contained example of the reader on invented data: two editions of a small
// corpus that names itself synthetic, a library kept in memory only, and a citation host that
// answers every request without touching a document or the clipboard.
#include "doctrine-core/CitationHostAdapter.h"
#include "doctrine-core/DoctrineCorpus.h"
#include "doctrine-core/DoctrineUserLibraryStore.h"
#include "doctrine-core/InMemoryDoctrineDataSource.h"

#include <memory>
#include <mutex>

namespace doctrine {

class DoctrineSyntheticExampleData {
public:
    DoctrineSyntheticExampleData() = delete;

    // A reserved test domain: the address never resolves.
    static const QString sourceURL;
    static const QString sourceTitle;
    static const QString packVersion;  // "synthetic-only"
    static const QString validationNotice;

    // Built afresh on every call.
    static DoctrineCorpus corpus();
    // A new, not yet loaded source over corpus().
    static std::shared_ptr<InMemoryDoctrineDataSource> dataSource();
};

// Bookmarks, recent items and reading positions for as long as the store exists; never fails.
class DoctrineSyntheticLibraryStore final : public DoctrineUserLibraryStore {
public:
    qm::Task<DoctrineUserLibraryState> loadLibraryState() override;
    qm::Task<void> saveLibraryState(DoctrineUserLibraryState state) override;

private:
    std::mutex m_lock;
    DoctrineUserLibraryState m_state;
};

// Prepares every payload as a replacement in an imaginary document and refuses every write.
class SyntheticCitationHost final : public CitationHostAdapter {
public:
    static const QString documentName;
    static const QString targetDescription;
    static const QString replacedTextPreview;
    static const QString commitRefusal;
    static const QString copyRefusal;

    qm::Task<CitationPreparationResult> prepare(CitationPayload payload) override;
    qm::Task<CitationCommitResult> commit(CitationHostTicket ticket) override;
    qm::Task<void> cancel(CitationHostTicket ticket) override;
    qm::Task<CitationCopyResult> copy(CitationPayload payload) override;
};

// The three services of one example, made once and kept together.
struct DoctrineSyntheticExample {
    DoctrineSyntheticExample();
    std::shared_ptr<InMemoryDoctrineDataSource> source;
    std::shared_ptr<DoctrineSyntheticLibraryStore> store;
    std::shared_ptr<SyntheticCitationHost> host;
};

}  // namespace doctrine
