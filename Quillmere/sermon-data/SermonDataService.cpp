/*
 * Serves Bible indexes, readings and hymns through one cached path: a request looks in its slot
 * and, if that is empty, runs a loader and stores the outcome, failures included. Later requests
 * get the same shared object or the same exception until invalidateVantorPackResources empties the
 * slots. For a Bible translation the loader finds the file, decodes it, validates it and attaches
 * the check data before anything is cached. Results are shared and const, so a caller can go on
 * using one after an invalidation.
 */
#include "SermonDataService.h"
#include "BibleContentQualityIndex.h"
#include "SermonResourceFile.h"
#include <set>

namespace qm {

namespace {
// What prepareInitialData reports when readings or hymns fail; a translation is reported by its
// raw value.
const QString kReadingsName = QStringLiteral("교독문");
const QString kHymnsName = QStringLiteral("찬송가");

QString notFoundMessage(const QString& name) { return name + QStringLiteral(".json 자료 파일을 앱에서 찾지 못했습니다."); }
// Covers both a file that cannot be read and a Bible file that does not decode.
QString unreadableMessage(const QString& name) {
    return name + QStringLiteral(".json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요.");
}
}  // namespace

// isMain is asked of m_bundle because the parameter has already been moved from; this relies on
// m_bundle being declared before m_pack. The shared lookup is fetched once, so replacing it later
// does not reach a service that already exists.
SermonDataService::SermonDataService(ResourceBundle bundle, std::shared_ptr<const PackResourceLookup> pack)
    : m_bundle(std::move(bundle)),
      m_pack(pack ? std::move(pack) : (m_bundle.isMain() ? sharedPackResources() : nullptr)) {}

std::shared_ptr<SermonDataService> SermonDataService::shared() {
    static const auto service = std::make_shared<SermonDataService>(ResourceBundle::main());
    return service;
}

// find and store run with m_cacheLock held and must not lock it themselves; load runs without it
// and may. The pointer from find leads into the cache, where an invalidation could destroy its
// target, so the outcome is copied before the lock is released.
template <class T, class Find, class Store, class Load>
std::shared_ptr<const T> SermonDataService::cachedLoad(Find find, Store store, Load load) {
    for (;;) {
        int64_t generation;
        std::optional<Outcome<T>> hit;
        {
            std::lock_guard lock(m_cacheLock);
            if (const Outcome<T>* stored = find()) hit = *stored;
            // Must be taken before the load starts. If it is 4 here and an invalidation makes it 5
            // during the load, the outcome is dropped and the loop starts over, even when that
            // outcome is a failure.
            generation = m_cacheGeneration;
        }
        if (hit) return hit->get();  // a stored failure is rethrown outside the lock

        Outcome<T> fresh;
        // Any exception becomes a stored outcome, so a passing read error is also repeated to
        // later callers until the cache is invalidated.
        try {
            fresh.value = load();
        } catch (...) {
            fresh.error = std::current_exception();
        }
        {
            std::lock_guard lock(m_cacheLock);
            if (m_cacheGeneration != generation) continue;         // began before a pack change: load again
            if (const Outcome<T>* stored = find()) hit = *stored;  // the first stored wins
            else {
                store(fresh);
                hit = fresh;
            }
        }
        // When two threads loaded the same data, both return the outcome that was stored first, so
        // they share one object.
        return hit->get();
    }
}

// The folders are tried in this order and the first hit wins; the empty name stands for the
// bundle's top level.
std::optional<QString> SermonDataService::builtInResourcePath(const QString& name) const {
    for (const QString& folder : {QStringLiteral("SermonData"), QStringLiteral("Resources/SermonData"), QString()})
        if (auto p = m_bundle.path(name + QStringLiteral(".json"), folder)) return p;
    return std::nullopt;
}

// A built-in file hides a pack file of the same name. Once a path is found there is no second try:
// an unreadable built-in file throws instead of falling back to the pack.
QByteArray SermonDataService::readResource(const QString& name) const {
    std::optional<QString> path = builtInResourcePath(name);
    if (!path && m_pack) path = m_pack->baseResourcePath(name);
    if (!path) throw SermonLookupError(notFoundMessage(name));
    if (auto bytes = readSermonResourceFile(*path)) return *bytes;
    throw SermonLookupError(unreadableMessage(name));
}

// Runs as the load step of cachedLoad, without the lock. Each failure leaves as an exception,
// which cachedLoad then stores for this translation.
std::shared_ptr<const SermonDataService::BibleIndex> SermonDataService::loadBibleIndex(BibleTranslation translation) const {
    const QString name = resourceName(translation);
    std::optional<QString> path = builtInResourcePath(name);
    if (!path && m_pack) {
        // The pack is asked for a base resource first, then for an ordinary pack file, such as
        // SermonData/BibleNIV.json for the name BibleNIV.
        path = m_pack->baseResourcePath(name);
        if (!path) path = m_pack->resourcePath(QStringLiteral("SermonData/") + name + QStringLiteral(".json"));
    }
    if (!path) throw SermonLookupError(notFoundMessage(name));

    std::optional<BibleSourceData> source;  // the exact bytes the check files are verified against
    BibleLibrary library;
    try {
        auto bytes = readSermonResourceFile(*path);
        if (!bytes) throw SermonLookupError(unreadableMessage(name));
        source.emplace(std::move(*bytes));
        // Both check files compare the digest of these bytes: it is worked out once, while
        // the file is decoded, when a check file will ask for it. (Only a head start: the
        // check files look their paths up again, and work the digest out if it was not begun.)
        try {
            if ((translation == BibleTranslation::revisedKorean &&
                 bibleCheckFilePath(QStringLiteral("BIBLE_MERGED_RANGE_EVIDENCE"), m_bundle)) ||
                qualityCatalogueMayName(name))
                source->digestInBackground();
        } catch (...) {
        }
        library = decodeBibleLibrary(source->bytes());
    } catch (const SermonLookupError&) {
        // Passed on unchanged to keep its own message; the handler below replaces other errors,
        // such as a JSON decoding error, with the general unreadable message.
        throw;
    } catch (...) {
        throw SermonLookupError(unreadableMessage(name));
    }
    // Keeps a file that holds another translation from being cached and shown under this one's
    // name.
    if (library.translation != rawValue(translation))
        throw SermonLookupError(name + QStringLiteral(".json의 번역본 이름이 ‘") + rawValue(translation) +
                                QStringLiteral("’과 일치하지 않습니다."));
    validateBibleLibrary(library);
    // The quality catalogue never fails a load; merged-range evidence that is present
    // but does not fit fails it.
    auto quality = BibleContentQualityIndex::loadIfValid(m_bundle, name, *source, library);
    // Stays null for every translation but revisedKorean, so users of the index must test it.
    std::shared_ptr<const BibleMergedRangeIndex> merged;
    if (translation == BibleTranslation::revisedKorean) {
        BibleMergedRangeDigests digests;
        {
            // Only the copy is made under the lock. The mutex is not recursive, so this would
            // deadlock if cachedLoad ran its loaders with the lock held.
            std::lock_guard lock(m_cacheLock);
            digests = m_mergedRangeDigests;
        }
        merged = BibleMergedRangeIndex::loadIfPresent(m_bundle, *source, library, digests);
    }
    // The library is moved only now, because both check-data loaders above read it.
    return std::make_shared<const BibleIndex>(makeBibleIndex(std::move(library), std::move(merged), std::move(quality)));
}

// The quality catalogue compares the digest only for a translation it names: one whose
// resource name it holds as a JSON string. (A name written with escapes is missed here,
// and its digest is then simply worked out when the catalogue asks.)
bool SermonDataService::qualityCatalogueMayName(const QString& name) const {
    const auto path = bibleCheckFilePath(QStringLiteral("BibleContentQuality"), m_bundle);
    if (!path) return false;
    const auto catalogue = readSermonResourceFile(*path, kMaxBibleCheckFileBytes);
    // The quotes on both sides keep a name from matching inside a longer one: "BibleKRV" is not
    // found in "BibleKRV2". A chance match elsewhere in the catalogue costs only a digest nobody
    // needed.
    return catalogue && catalogue->contains('"' + name.toUtf8() + '"');
}

// Throws at the first fault and changes nothing. Passing means that book names are unique,
// chapters have verses, numbers lie in 1 to 1000 and the declared counts agree with the entries.
void SermonDataService::validateBibleLibrary(const BibleLibrary& library) {
    if (library.version <= 0 || library.books.empty())
        throw SermonLookupError(QStringLiteral("성경 자료의 버전이나 책 목록이 올바르지 않습니다."));
    std::set<QString> names, shorts;
    int64_t total = 0;
    for (const BibleBook& book : library.books) {
        // Names are compared in compact form, as the alias table holds them: "1 Kings" and
        // "1kings" count as duplicates, since a typed reference could not tell them apart. Full
        // and short names are checked separately, so a book may use the same text for both.
        const QString name = compact(book.name), shortName = compact(book.shortName);
        if (name.isEmpty() || shortName.isEmpty() || !names.insert(name).second || !shorts.insert(shortName).second ||
            book.chapters.empty())
            throw SermonLookupError(QStringLiteral("성경 자료에 중복되거나 비어 있는 책 정보가 있습니다."));
        for (const auto& chapter : book.chapters) {
            if (chapter.number < 1 || chapter.number > 1000 || chapter.verseCount == 0)
                throw SermonLookupError(book.name + QStringLiteral("의 장 번호나 절 목록이 올바르지 않습니다."));
            for (const auto& verse : book.versesOf(chapter))
                if (verse.number < 1 || verse.number > 1000)
                    throw SermonLookupError(book.name + u' ' + QString::number(chapter.number) +
                                            QStringLiteral("장의 절 번호가 올바르지 않습니다."));
        }
        if (int64_t(book.entryCount()) != book.verseCount)
            throw SermonLookupError(book.name + QStringLiteral("의 절 개수 정보가 실제 자료와 다릅니다."));
        total += book.verseCount;  // each at most 1000 x 1000 entries: no overflow
    }
    // Each book has matched its own count by now, so a difference here points to a missing or
    // extra book or a wrong total.
    if (total != library.verseCount)
        throw SermonLookupError(QStringLiteral("성경 전체 절 개수 정보가 실제 자료와 다릅니다."));
}

// Each translation has its own slot, so one that fails does not affect the others. The lambdas
// capture by reference, which works because cachedLoad finishes with them before it returns.
std::shared_ptr<const SermonDataService::BibleIndex> SermonDataService::bibleIndex(BibleTranslation translation) {
    return cachedLoad<BibleIndex>(
        [&]() -> const Outcome<BibleIndex>* {
            auto it = m_bibleIndexCache.find(translation);
            return it == m_bibleIndexCache.end() ? nullptr : &it->second;
        },
        [&](const Outcome<BibleIndex>& o) { m_bibleIndexCache.emplace(translation, o); },
        [&] { return loadBibleIndex(translation); });
}

// Loads one item after another and goes on after a failure. What was loaded before a cancellation
// stays cached, so a repeated call finds it there.
QStringList SermonDataService::prepareInitialData(const std::vector<BibleTranslation>& translations,
                                                  const std::function<bool()>& shouldCancel) {
    QStringList failed;
    // Called outside the try blocks: inside one, the catch-all would record a cancellation as a
    // failed resource. It is asked only between loads, so a load under way is finished first.
    auto checkCancel = [&] {
        if (shouldCancel && shouldCancel()) throw PreparationCancelled();
    };
    checkCancel();
    try {
        responsiveReadingsResult();
    } catch (...) { failed << kReadingsName; }
    checkCancel();
    try {
        hymnsResult();
    } catch (...) { failed << kHymnsName; }
    for (BibleTranslation t : translations) {
        checkCancel();
        // The error stays cached and is reported by later lookups.
        try {
            bibleIndex(t);
        } catch (...) { failed << rawValue(t); }
    }
    // Catches a cancellation that arrived during the last load.
    checkCancel();
    return failed;
}

// True means that an outcome is stored, which may be a failure; biblePreparationResult tells the
// two apart for a translation. The translation matters only for the bible kind.
bool SermonDataService::isPrepared(SermonMaterialKind kind, BibleTranslation translation) const {
    std::lock_guard lock(m_cacheLock);
    switch (kind) {
    case SermonMaterialKind::bible: return m_bibleIndexCache.count(translation) > 0;
    case SermonMaterialKind::responsiveReading: return m_responsiveReadings.has_value();
    case SermonMaterialKind::hymn: return m_hymns.has_value();
    case SermonMaterialKind::corwell: return false;  // the sermon corpus is loaded elsewhere
    }
    return false;
}

// Never starts a load: nullopt means no outcome is stored yet, and a non-null error means the load
// failed.
std::optional<SermonDataService::BiblePreparation> SermonDataService::biblePreparationResult(BibleTranslation translation) const {
    std::lock_guard lock(m_cacheLock);
    auto it = m_bibleIndexCache.find(translation);
    if (it == m_bibleIndexCache.end()) return std::nullopt;
    return BiblePreparation{it->second.error};
}

// Read only while revisedKorean is loading; an index already cached is not checked again.
void SermonDataService::setMergedRangeDigests(BibleMergedRangeDigests digests) {
    std::lock_guard lock(m_cacheLock);
    m_mergedRangeDigests = std::move(digests);
}

void SermonDataService::invalidateVantorPackResources() {
    std::lock_guard lock(m_cacheLock);
    // Raised under the same lock that clears the slots, so a load still running finds the new
    // number and cannot put old data into an emptied slot.
    ++m_cacheGeneration;
    m_bibleIndexCache.clear();
    m_responsiveReadings.reset();
    m_hymns.reset();
}

// Builds the picker's books afresh on each call from the cached index, and throws that index's
// stored failure.
std::vector<BibleQuickBook> SermonDataService::bibleQuickBooks(BibleTranslation translation) {
    const auto index = bibleIndex(translation);
    std::vector<BibleQuickBook> books;
    const auto& library = index->library;
    for (size_t i = 0; i < library.books.size(); ++i) {
        const BibleBook& book = library.books[i];
        BibleQuickBook quick;
        quick.name = book.name;
        quick.shortName = book.shortName;
        // Without a canonical order the position in the file decides. The greek library is counted
        // from 39, so its first book gets order 39 and lands in the New Testament below.
        quick.order = book.canonicalOrder ? *book.canonicalOrder
                                          : int64_t(i) + (translation == BibleTranslation::greek ? 39 : 0);
        for (const auto& chapter : book.chapters) {
            if (chapter.number == BibleBook::kNonCanonicalKey) continue;
            int64_t last = 0;
            for (const auto& verse : book.versesOf(chapter))
                if (verse.number != BibleBook::kNonCanonicalKey) last = std::max(last, verse.number);
            // Every number up to the last verse can be picked, not only those present.
            std::vector<int64_t> list;
            // With verses 1, 2 and 5 present, last is 5 and the list is 1 to 5. If the merged
            // records reach verse 7, then 6 and 7 are added below, each only when it has a target.
            for (int64_t v = 1; v <= last; ++v) list.push_back(v);
            // Verses restored from merged records can run past the last key.
            if (const auto& merged = index->mergedRanges)
                if (auto recovered = merged->lastRecoveredVerse(book.name, chapter.number))
                    for (int64_t v = last + 1; v <= *recovered; ++v)
                        if (merged->target({book.name, chapter.number, v})) list.push_back(v);
            // A chapter that yields no verse numbers gets no entry, so a lookup by chapter number
            // can miss.
            if (!list.empty()) quick.versesByChapter[chapter.number] = std::move(list);
        }
        // Orders count from 0: 39 to 65 is the New Testament. An order above 65 is apocrypha only
        // for a translation with a separate section; for the others it falls through to the Old
        // Testament.
        if (hasSeparateApocryphaSection(translation) && quick.order > 65) quick.testament = BibleTestament::apocrypha;
        else if (quick.order >= 39 && quick.order <= 65) quick.testament = BibleTestament::newTestament;
        else quick.testament = BibleTestament::oldTestament;
        books.push_back(std::move(quick));
    }
    return books;
}

// Cached readings and hymns use the same generation check as the Bible cache.
std::shared_ptr<const SermonDataService::ReadingMap> SermonDataService::responsiveReadingsResult() {
    // find returns a pointer into the optional member, valid only under the lock; cachedLoad
    // copies the outcome before letting go.
    return cachedLoad<ReadingMap>(
        [&] { return m_responsiveReadings ? &*m_responsiveReadings : nullptr; },
        [&](const Outcome<ReadingMap>& o) { m_responsiveReadings = o; },
        [&] { return loadResponsiveReadings(); });
}

// Hymns have a slot of their own, so they load and fail independently of the readings.
std::shared_ptr<const SermonDataService::HymnMap> SermonDataService::hymnsResult() {
    return cachedLoad<HymnMap>(
        [&] { return m_hymns ? &*m_hymns : nullptr; },
        [&](const Outcome<HymnMap>& o) { m_hymns = o; },
        [&] { return loadHymns(); });
}

}  // namespace qm
