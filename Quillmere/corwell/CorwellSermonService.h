#pragma once
// The loaded, validated and indexed Corwell collection. Built once (off the main thread)
// and then shared read-only between searches; only the meaning-search index is filled
// in later, under its own lock.
#include "corwell/CorwellSermonLibrary.h"
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm {

class CancellationToken;
class PackResourceLookup;
class ResourceBundle;
struct CorwellSearchResult;
struct CorwellMeaningIndexedSermon;
struct CorwellMeaningCandidate;

class CorwellSermonService {
public:
    // One page prepared for the literal search.
    struct SearchablePage {
        const CorwellSermon* sermon = nullptr;
        const CorwellSermonPage* page = nullptr;
        QString normalizedBody;
        // The page's text folds as ASCII once its white space is collapsed (its snippet is
        // then cut without a trip through ICU).
        bool textFoldsAsAscii = false;
    };
    using MeaningIndex = std::vector<CorwellMeaningIndexedSermon>;

    // Finds "CorwellSermons.json" in the bundle ("SermonData", "Resources/SermonData", the
    // root), then in the data pack ("SermonData/CorwellSermons.json"): the given lookup, or
    // without one the shared pack store, asked only for the application's own bundle. A
    // bundle copy always wins. Throws CorwellSermonError (missing, unreadable, invalid) or
    // CorwellCancelled when cancel is set while the pages are indexed.
    CorwellSermonService(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack = nullptr,
                         const CancellationToken* cancel = nullptr);
    // Validates an already decoded collection and indexes it; same errors.
    explicit CorwellSermonService(CorwellSermonLibrary library, const CancellationToken* cancel = nullptr);
    CorwellSermonService(const CorwellSermonService&) = delete;
    CorwellSermonService& operator=(const CorwellSermonService&) = delete;
    ~CorwellSermonService();

    // The collection's checks in order; throws invalidResource with the first failure's text.
    // The data-pack import runs it on a pack's copy before installing the pack.
    static void validate(const CorwellSermonLibrary& library);
    // Decodes and validates collection bytes as a load would, without indexing: throws
    // unreadableResource or invalidResource.
    static CorwellSermonLibrary decodeAndValidate(const QByteArray& utf8);
    // Search form: NFC, lower case (root locale), every run of characters that are neither
    // letters nor numbers one space, no space at either end.
    static QString normalized(const QString& text);

    const CorwellSermonLibrary& library() const { return m_library; }
    const std::map<int64_t, const CorwellSermon*>& sermonsByNumber() const { return m_sermonsByNumber; }
    const CorwellSermon* sermon(int64_t number) const;
    const std::map<int64_t, std::vector<SearchablePage>>& searchablePagesBySermon() const { return m_pagesBySermon; }

    // Literal search over titles and pages; at most clamp(limit, 1, 200) results. Throws
    // CorwellSermonError::emptySearch, or CorwellCancelled (checked before each sermon).
    std::vector<CorwellSearchResult> search(const QString& query, int64_t limit,
                                            const CancellationToken* cancel = nullptr) const;
    // The excerpt of a hit: white-space runs collapsed, at most 240 characters around the
    // earliest token, "…" at each cut end.
    static QString snippet(const QString& text, const QStringList& tokens);

    // Meaning-search candidates over the sentence index, built on first use and cached.
    std::vector<CorwellMeaningCandidate> meaningCandidates(const QStringList& terms, int64_t limit,
                                                           const CancellationToken* cancel = nullptr) const;
    std::shared_ptr<const MeaningIndex> cachedMeaningIndex() const;

private:
    CorwellSermonLibrary m_library;
    std::map<int64_t, const CorwellSermon*> m_sermonsByNumber;
    std::map<int64_t, std::vector<SearchablePage>> m_pagesBySermon;
    // The normalised title text of each sermon, in the collection's order.
    std::vector<QString> m_searchTitles;
    mutable std::mutex m_meaningIndexLock;
    mutable std::shared_ptr<const MeaningIndex> m_cachedMeaningIndex;
};

}  // namespace qm
