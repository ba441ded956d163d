#pragma once
// The read-only content layer behind every Bible passage, responsive reading and hymn:
// finds the JSON resources (built-in first, then the installed data pack), validates
// and caches them, and serves lookups from any thread.
//
// cacheLock guards only the cached results and the generation; loading runs outside it.
// The first stored result wins, and a load that began before a data-pack change is
// discarded and repeated, so no slot ever holds data of a pack that is gone.
#include "BibleDisplayOptions.h"
#include "BibleLibrary.h"
#include "BibleMergedRangeIndex.h"
#include "BibleQuickBook.h"
#include "BibleTranslation.h"
#include "HymnLibrary.h"
#include "PackResourceLookup.h"
#include "RenderedBibleText.h"
#include "ResponsiveReadingLibrary.h"
#include "SermonLookupError.h"
#include "SermonMaterialKind.h"
#include "platform/ResourceBundle.h"
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm {

class BibleMergedRangeIndex;
class BibleContentQualityIndex;

class SermonDataService {
public:
    // The loaded form of one translation.
    struct BibleIndex {
        BibleLibrary library;
        std::vector<std::pair<QString, size_t>> aliases;  // compact alias -> position in library.books
        std::shared_ptr<const BibleMergedRangeIndex> mergedRanges;
        std::shared_ptr<const BibleContentQualityIndex> contentQuality;
    };

    // Outcome of a translation's load: success, or the stored failure.
    struct BiblePreparation {
        std::exception_ptr error;  // null on success
        bool succeeded() const { return !error; }
    };

    // A missing pack lookup means: the shared data-pack store for the application's own
    // bundle, none for any other bundle.
    explicit SermonDataService(ResourceBundle bundle, std::shared_ptr<const PackResourceLookup> pack = nullptr);
    SermonDataService(const SermonDataService&) = delete;
    SermonDataService& operator=(const SermonDataService&) = delete;

    // Process-wide instance over the application's resources, created once.
    static std::shared_ptr<SermonDataService> shared();

    // Comparison form of names, references and numbers: NFC, white space and commas
    // removed, dash and tilde variants turned into "-", lower case.
    static QString compact(const QString& text);

    // Cached index of one translation; throws the (cached) load failure.
    std::shared_ptr<const BibleIndex> bibleIndex(BibleTranslation translation);

    // Loads readings, hymns and every listed translation; returns the names of what
    // failed. Throws PreparationCancelled as soon as shouldCancel answers true.
    QStringList prepareInitialData(const std::vector<BibleTranslation>& translations,
                                   const std::function<bool()>& shouldCancel);
    bool isPrepared(SermonMaterialKind kind, BibleTranslation translation) const;
    std::optional<BiblePreparation> biblePreparationResult(BibleTranslation translation) const;
    // Drops every cached result; the only way cached sermon data goes away.
    void invalidateVantorPackResources();

    std::vector<BibleQuickBook> bibleQuickBooks(BibleTranslation translation);

    // One typed reference ("요 3:16", "창세기 11장 1-2절", "시 23") as passage text.
    RenderedBibleText renderedBibleText(const QString& reference, BibleTranslation translation,
                                        BibleReferenceDisplayStyle referenceStyle, bool includesTranslationName,
                                        BibleBodyLayout bodyLayout, bool includesVerseNumbersInContinuousText,
                                        BibleContinuousVerseNumberStyle continuousVerseNumberStyle);
    // The church calendar's readings under one "[성서일과]" heading; full reference style.
    RenderedBibleText renderedBibleText(const std::vector<BibleStructuredRange>& ranges, BibleTranslation translation,
                                        bool includesTranslationName, BibleBodyLayout bodyLayout,
                                        bool includesVerseNumbersInContinuousText,
                                        BibleContinuousVerseNumberStyle continuousVerseNumberStyle);
    // The verses' text only, one line per verse, without heading or numbers.
    QString bibleVerseText(const QString& reference, BibleTranslation translation);

    // Digests the merged-range evidence must match (the built-in ones unless replaced,
    // which tests do before the first load).
    void setMergedRangeDigests(BibleMergedRangeDigests digests);

    // Responsive readings and hymns.
    QString responsiveReadingText(const QString& input);
    std::vector<ResponsiveReadingOption> responsiveReadingOptions();
    QString hymnText(const QString& input);
    std::vector<HymnOption> hymnOptions();
    HymnImageResource hymnImageResource(const QString& input);
    Hymn hymn(const QString& input);

    // Regular-expression helpers shared with reference parsing: the capture groups of
    // the first match (empty text for a group that took no part), or nullopt.
    static std::optional<QStringList> captureGroups(const QString& text, const QString& pattern);
    static std::optional<int64_t> singleNumber(const QString& text, const QString& pattern);

    static void validateBibleLibrary(const BibleLibrary& library);

    // Builds the alias table (compact alias -> book, longest first) over a library.
    static BibleIndex makeBibleIndex(BibleLibrary library, std::shared_ptr<const BibleMergedRangeIndex> mergedRanges,
                                     std::shared_ptr<const BibleContentQualityIndex> contentQuality);
    // Further names of a book by its short name, for every translation.
    static const std::map<QString, QStringList>& extraAliasesByShort();

private:
    template <class T> struct Outcome {
        std::shared_ptr<const T> value;
        std::exception_ptr error;
        std::shared_ptr<const T> get() const {
            if (error) std::rethrow_exception(error);
            return value;
        }
    };
    using ReadingMap = std::map<int64_t, ResponsiveReading>;
    using HymnMap = std::map<int64_t, Hymn>;

    template <class T, class Find, class Store, class Load>
    std::shared_ptr<const T> cachedLoad(Find find, Store store, Load load);

    std::optional<QString> builtInResourcePath(const QString& name) const;
    QByteArray readResource(const QString& name) const;
    std::shared_ptr<const BibleIndex> loadBibleIndex(BibleTranslation translation) const;
    bool qualityCatalogueMayName(const QString& resourceName) const;
    std::shared_ptr<const ReadingMap> loadResponsiveReadings() const;
    std::shared_ptr<const HymnMap> loadHymns() const;
    std::shared_ptr<const ReadingMap> responsiveReadingsResult();
    std::shared_ptr<const HymnMap> hymnsResult();
    ResponsiveReading responsiveReading(const QString& input);

    const ResourceBundle m_bundle;
    const std::shared_ptr<const PackResourceLookup> m_pack;  // may be null

    mutable std::mutex m_cacheLock;
    int64_t m_cacheGeneration = 0;
    std::map<BibleTranslation, Outcome<BibleIndex>> m_bibleIndexCache;
    std::optional<Outcome<ReadingMap>> m_responsiveReadings;
    std::optional<Outcome<HymnMap>> m_hymns;
    BibleMergedRangeDigests m_mergedRangeDigests = BibleMergedRangeDigests::builtIn();  // under m_cacheLock
};

}  // namespace qm
