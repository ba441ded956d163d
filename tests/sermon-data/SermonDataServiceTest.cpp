/*
 * Drives SermonDataService through its public calls, with small JSON libraries written to
 * temporary folders and a FakePack that records what it is asked. The tests follow a request from
 * lookup (built-in folder, then pack) through parsing and validation to the stored outcome, which
 * later calls reuse until invalidateVantorPackResources clears it. Since failures are stored too,
 * a test has to put its files in place before the first load or invalidate afterwards. The
 * threaded and hook-driven tests use FakePack::onLookup to change the pack while a load is
 * running. The last two tests load generated resource folders instead of the small libraries.
 */
#include "SermonTestData.h"
#include "sermon-data/SermonDataService.h"
#include <gtest/gtest.h>
#include <atomic>
#include <future>
#include <set>
#include <thread>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// Turns a thrown SermonLookupError into its message so that a test can compare exact text. A call
// that does not throw yields "<no error>", which shows up as a readable mismatch. Exceptions of
// other types pass through and fail the test.
QString serviceErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SermonLookupError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// A resource folder of its own, a pack double, and a service over both.
struct World {
    // The folders and the pack are declared before the service, so the service is released first
    // and the folders are deleted last.
    QTemporaryDir bundleDir;
    QTemporaryDir packDir;
    std::shared_ptr<FakePack> pack = std::make_shared<FakePack>();
    std::shared_ptr<SermonDataService> service;

    World() { service = std::make_shared<SermonDataService>(ResourceBundle("test", {bundleDir.path()}), pack); }
    // Parent folders are made on the way, so "SermonData/Bible.json" needs no setup. A file added
    // after a failed load is not seen until the service is invalidated.
    void builtIn(const QString& relative, const QByteArray& data) { writeFile(bundleDir.path() + "/" + relative, data); }
    // Only writes the file and returns its path. The pack answers with it once the test enters the
    // path in pack->base or pack->files.
    QString packFile(const QString& name, const QByteArray& data) {
        const QString path = packDir.path() + "/" + name;
        writeFile(path, data);
        return path;
    }
};

TEST(SermonDataService, CompactForm) {
    // The rows fix four steps: white space and commas go, dash and tilde variants become "-",
    // letters are lowered beyond ASCII too, and decomposed jamo are composed. "Gen, 11:1\t–2"
    // loses its comma, space and tab, and its en dash turns into a hyphen, giving "gen11:1-2".
    const std::vector<std::pair<QString, QString>> rows{
        {"창 세 기 1 : 1", "창세기1:1"},
        {"Gen, 11:1\t–2", "gen11:1-2"},
        {"1~3∼4～5—6–7−8", "1-3-4-5-6-7-8"},
        {QString::fromUtf8("\xe1\x84\x8e\xe1\x85\xa1\xe1\x86\xbc"), "창"},  // decomposed jamo compose
        {"ÉPHÉSIENS\u00a0\u3000x", "éphésiensx"},
        {"  ,, ", ""},
    };
    for (const auto& [input, expected] : rows) EXPECT_EQ(SermonDataService::compact(input), expected) << input.toStdString();
}

// One broken library and the exact message it must produce. make is called in the test body, so
// the JSON is built afresh for that run.
struct ValidationRow {
    const char* name;
    std::function<QJsonObject()> make;
    QString message;
};

// GoogleTest finds this by argument lookup and prints the row name instead of a dump of the
// object's bytes.
void PrintTo(const ValidationRow& row, std::ostream* os) { *os << row.name; }

class BibleValidation : public ::testing::TestWithParam<ValidationRow> {};

// Qt's toArray and toObject return copies, so the edited book has to be put back into the array
// and the array back into the library. The counts are not recomputed: an f that adds or drops
// verses must set the book's verseCount, and the caller must correct the library's total.
QJsonObject changeBook(QJsonObject lib, int index, const std::function<void(QJsonObject&)>& f) {
    QJsonArray books = lib["books"].toArray();
    QJsonObject b = books[index].toObject();
    f(b);
    books[index] = b;
    lib["books"] = books;
    return lib;
}

// Moves a chapter of the first book to another key. The verses and both counts stay right, so the
// chapter key is the only thing validation can object to.
QJsonObject renameChapter(const QString& from, const QString& to) {
    return changeBook(smallLibrary("개역개정"), 0, [&](QJsonObject& b) {
        QJsonObject chapters = b["chapters"].toObject();
        chapters[to] = chapters.take(from);
        b["chapters"] = chapters;
    });
}

// Each row gets its own World, because a stored failure from one row would otherwise answer for
// the next. The file is named Bible.json since that is the resource of revisedKorean.
TEST_P(BibleValidation, RefusesTheFileWithTheExactMessage) {
    World w;
    w.builtIn("SermonData/Bible.json", bytes(GetParam().make()));
    EXPECT_EQ(serviceErrorOf([&] { w.service->bibleIndex(BibleTranslation::revisedKorean); }), GetParam().message);
}

// The unchanged small library has 3 + 2 verses in its first book and 2 in its second, 7 in total,
// and each row departs from a valid library in one respect. The collision rows differ as typed but
// not after compact: "Song of Songs" and "song,ofsongs" both give "songofsongs", "1 Ki" and "1ki"
// both give "1ki", and " , " gives an empty name.
INSTANTIATE_TEST_SUITE_P(Rows, BibleValidation, ::testing::Values(ValidationRow{"VersionZero", [] { auto l = smallLibrary("개역개정"); l["version"] = 0; return l; }, "성경 자료의 버전이나 책 목록이 올바르지 않습니다."}, ValidationRow{"NoBooks", [] { return libraryJson("개역개정", {}); }, "성경 자료의 버전이나 책 목록이 올바르지 않습니다."}, ValidationRow{"NamesCollideAfterCompact", [] { return libraryJson("개역개정", {bookJson("Song of Songs", "Sg", {1}), bookJson("song,ofsongs", "So", {1})}); }, "성경 자료에 중복되거나 비어 있는 책 정보가 있습니다."}, ValidationRow{"ShortsCollideAfterCompact", [] { return libraryJson("개역개정", {bookJson("A", "1 Ki", {1}), bookJson("B", "1ki", {1})}); }, "성경 자료에 중복되거나 비어 있는 책 정보가 있습니다."}, ValidationRow{"BlankShortName", [] { return libraryJson("개역개정", {bookJson("A", " , ", {1})}); }, "성경 자료에 중복되거나 비어 있는 책 정보가 있습니다."}, ValidationRow{"NoChapters", [] { return changeBook(smallLibrary("개역개정"), 1, [](QJsonObject& b) { b["chapters"] = QJsonObject{}; b["verseCount"] = 0; }); }, "성경 자료에 중복되거나 비어 있는 책 정보가 있습니다."}, ValidationRow{"ChapterKeyLeadingZero", [] { return renameChapter("1", "01"); }, "창세기의 장 번호나 절 목록이 올바르지 않습니다."}, ValidationRow{"ChapterKeyZero", [] { return renameChapter("1", "0"); }, "창세기의 장 번호나 절 목록이 올바르지 않습니다."}, ValidationRow{"ChapterKey1001", [] { return renameChapter("2", "1001"); }, "창세기의 장 번호나 절 목록이 올바르지 않습니다."}, ValidationRow{"EmptyChapter", [] { return changeBook(smallLibrary("개역개정"), 1, [](QJsonObject& b) {
                           // Adds a second chapter without verses. The book still holds its 2
                           // counted verses, so the empty chapter is reported and not a wrong
                           // count.
                           QJsonObject c = b["chapters"].toObject(); c["2"] = QJsonObject{}; b["chapters"] = c; }); }, "출애굽기의 장 번호나 절 목록이 올바르지 않습니다."}, ValidationRow{"VerseKeyWithSign", [] { return changeBook(smallLibrary("개역개정"), 0, [](QJsonObject& b) {
                           // Moves verse 2 of chapter 2 to the key "+2". The number of verses is
                           // unchanged, so the sign alone causes the refusal.
                           QJsonObject c = b["chapters"].toObject(); QJsonObject v = c["2"].toObject();
                           // The count rows go wrong at different levels: the second book declares
                           // 3 verses but holds 2, while the library declares 8 but holds 7. Each
                           // level has its own message.
                           v["+2"] = v.take("2"); c["2"] = v; b["chapters"] = c; }); }, "창세기 2장의 절 번호가 올바르지 않습니다."}, ValidationRow{"OneVerseFewerThanCounted", [] { return changeBook(smallLibrary("개역개정"), 1, [](QJsonObject& b) { b["verseCount"] = 3; }); }, "출애굽기의 절 개수 정보가 실제 자료와 다릅니다."}, ValidationRow{"TotalDiffers", [] { auto l = smallLibrary("개역개정"); l["verseCount"] = 8; return l; }, "성경 전체 절 개수 정보가 실제 자료와 다릅니다."}, ValidationRow{"OtherTranslationsFile", [] { return smallLibrary("개역한글"); }, "Bible.json의 번역본 이름이 ‘개역개정’과 일치하지 않습니다."}, ValidationRow{"DecodingCheckFailed", [] { return changeBook(smallLibrary("개역개정"), 0, [](QJsonObject& b) { b["canonicalOrder"] = 1001; }); }, "Bible.json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SermonDataService, MissingAndMalformedFiles) {
    World w;
    EXPECT_EQ(serviceErrorOf([&] { w.service->bibleIndex(BibleTranslation::niv); }), "BibleNIV.json 자료 파일을 앱에서 찾지 못했습니다.");
    // Pins the order of the pack questions: the base resource first, then the pack's own
    // SermonData folder. Checked before the next load so that the list holds this one alone.
    EXPECT_EQ(w.pack->questions(), (QStringList{"base:BibleNIV", "file:SermonData/BibleNIV.json"}));
    // Cut off in the middle of the object. The file is found but cannot be parsed, which must give
    // a different message from a missing file.
    w.builtIn("SermonData/BibleKJV.json", "{\"version\": 1,");
    EXPECT_EQ(serviceErrorOf([&] { w.service->bibleIndex(BibleTranslation::kjv); }),
              "BibleKJV.json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요.");
}

// The competing copies are decoys that fail if read: they carry a wrong translation name or are
// not JSON. A load that does not throw therefore proves which source was used.
TEST(SermonDataService, BuiltInFileWinsThenBaseResourceThenPackFolder) {
    World w;
    // Built in at the bundle's top level and in the pack: the built-in one is used.
    w.builtIn("BibleNew.json", bytes(smallLibrary("새번역")));
    w.pack->base["BibleNew"] = w.packFile("base-new.json", bytes(smallLibrary("틀린 번역")));
    EXPECT_NO_THROW(w.service->bibleIndex(BibleTranslation::newKorean));
    // A built-in hit ends the search, so the pack is not even asked.
    EXPECT_TRUE(w.pack->questions().isEmpty());

    // Only a base resource, and a pack folder file that would fail: the base resource wins.
    w.pack->base["BibleEasy"] = w.packFile("base-easy.json", bytes(smallLibrary("쉬운성경")));
    w.pack->files["SermonData/BibleEasy.json"] = w.packFile("easy.json", "not json");
    EXPECT_NO_THROW(w.service->bibleIndex(BibleTranslation::easy));

    // Only in the pack's own SermonData folder.
    w.pack->files["SermonData/BibleNIV.json"] = w.packFile("niv.json", bytes(smallLibrary("NIV")));
    EXPECT_NO_THROW(w.service->bibleIndex(BibleTranslation::niv));
    // The list covers all loads so far. BibleEasy has no "file:" entry because its base resource
    // was found, while BibleNIV needed both questions.
    EXPECT_EQ(w.pack->questions(), (QStringList{"base:BibleEasy", "base:BibleNIV", "file:SermonData/BibleNIV.json"}));

    // Subfolder order: "SermonData" before "Resources/SermonData".
    w.builtIn("Resources/SermonData/BibleKJV.json", bytes(smallLibrary("틀린 번역")));
    w.builtIn("SermonData/BibleKJV.json", bytes(smallLibrary("KJV")));
    EXPECT_NO_THROW(w.service->bibleIndex(BibleTranslation::kjv));
}

// The service is built without a pack argument, over a folder of the test's own. Both loads must
// fail without a question to the pack that was installed as the shared one.
TEST(SermonDataService, ServiceOverAnotherBundleNeverAsksTheSharedPack) {
    auto shared = std::make_shared<FakePack>();
    setSharedPackResources(shared);
    QTemporaryDir dir;
    SermonDataService service(ResourceBundle("test", {dir.path()}));
    EXPECT_THROW(service.bibleIndex(BibleTranslation::niv), SermonLookupError);
    EXPECT_THROW(service.hymnText("1"), SermonLookupError);
    EXPECT_TRUE(shared->questions().isEmpty());
    // The shared pack is process-wide state, so it is reset for the tests that follow. The checks
    // above are EXPECT and not ASSERT, so a failed one does not skip this line.
    setSharedPackResources(nullptr);
}

TEST(SermonDataService, FailureIsCachedUntilInvalidated) {
    World w;
    const auto t = BibleTranslation::revisedKorean;
    EXPECT_FALSE(w.service->isPrepared(SermonMaterialKind::bible, t));
    // Asking for the result does not start a load; before the first load there is simply no value.
    EXPECT_FALSE(w.service->biblePreparationResult(t).has_value());
    EXPECT_THROW(w.service->bibleIndex(t), SermonLookupError);
    w.builtIn("SermonData/Bible.json", bytes(smallLibrary("개역개정")));
    // The stored failure stays although the file now exists.
    EXPECT_THROW(w.service->bibleIndex(t), SermonLookupError);
    // Prepared means that an outcome is stored, whether success or failure. Callers that need to
    // know which must look at the result.
    EXPECT_TRUE(w.service->isPrepared(SermonMaterialKind::bible, t));
    auto result = w.service->biblePreparationResult(t);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->succeeded());

    w.service->invalidateVantorPackResources();
    EXPECT_FALSE(w.service->isPrepared(SermonMaterialKind::bible, t));
    EXPECT_FALSE(w.service->biblePreparationResult(t).has_value());
    EXPECT_NO_THROW(w.service->bibleIndex(t));
    EXPECT_TRUE(QM_VALUE(w.service->biblePreparationResult(t)).succeeded());
    // Loading a Bible marks only that kind of material as prepared, even for the same translation.
    EXPECT_FALSE(w.service->isPrepared(SermonMaterialKind::corwell, t));
}

TEST(SermonDataService, LoadThatStraddlesAnInvalidationIsDiscardedAndRepeated) {
    World w;
    w.pack->base["Bible"] = w.packFile("bible-old.json", bytes(smallLibrary("옛 팩")));
    w.pack->base["Hymns"] = w.packFile("hymns-old.json", bytes(hymnsJson({1})));
    w.pack->base["ResponsiveReadings"] = w.packFile("readings-old.json", bytes(readingsJson({1})));
    std::atomic<int> lookups{0};
    // During the first lookup of each file the pack changes: new files, and the caches
    // are invalidated while the old load is still running.
    std::set<QString> changed;
    // The pack has already fixed its answer when this runs, so the first load goes on with the old
    // path.
    w.pack->onLookup = [&](const QString& q) {
        ++lookups;
        // Only the first lookup of each question changes the pack. Invalidating on the repeat as
        // well would make that load stale too.
        if (!changed.insert(q).second) return;
        if (q == "base:Bible") w.pack->base["Bible"] = w.packFile("bible-new.json", bytes(smallLibrary("개역개정")));
        if (q == "base:Hymns") w.pack->base["Hymns"] = w.packFile("hymns-new.json", bytes(hymnsJson({2})));
        if (q == "base:ResponsiveReadings")
            w.pack->base["ResponsiveReadings"] = w.packFile("readings-new.json", bytes(readingsJson({3})));
        // Runs on the loading thread in the middle of a load. A non-recursive lock held by the
        // service across the pack lookup and needed by invalidation would deadlock here.
        w.service->invalidateVantorPackResources();
    };
    // Without the repeat the old pack's outcome (a mismatch, hymn 1, reading 1) would stay.
    EXPECT_NO_THROW(w.service->bibleIndex(BibleTranslation::revisedKorean));
    EXPECT_EQ(w.service->hymnOptions(), (std::vector<HymnOption>{{2, "찬송 2"}}));
    EXPECT_EQ(w.service->responsiveReadingOptions(), (std::vector<ResponsiveReadingOption>{{3, "교독 3"}}));
    // Three files with two lookups each: the discarded load and its repeat.
    EXPECT_EQ(lookups.load(), 6);
}

// Two loads of one translation overlap. The slow one has been given the mismatching file and waits
// in the hook; the fast one loads the good file, stores it and releases the slow one. This needs
// the loads to run side by side: if the second had to wait for the first, neither would finish.
TEST(SermonDataService, FirstStoredResultWinsAcrossThreads) {
    World w;
    w.pack->base["Bible"] = w.packFile("slow.json", bytes(smallLibrary("다른 번역")));  // would fail
    std::promise<void> fastStored;
    auto fastStoredFuture = fastStored.get_future().share();
    std::atomic<int> calls{0};
    w.pack->onLookup = [&](const QString& q) {
        if (q != "base:Bible") return;
        if (calls++ == 0) fastStoredFuture.wait();  // the first load finishes last
    };
    std::shared_ptr<const SermonDataService::BibleIndex> slowResult, fastResult;
    std::thread slow([&] { slowResult = w.service->bibleIndex(BibleTranslation::revisedKorean); });
    while (calls.load() == 0) std::this_thread::yield();
    // Waiting for calls to rise puts this write after the slow thread's read of the map, since the
    // hook runs only after the lookup.
    w.pack->base["Bible"] = w.packFile("fast.json", bytes(smallLibrary("개역개정")));
    std::thread fast([&] {
        fastResult = w.service->bibleIndex(BibleTranslation::revisedKorean);
        // Set once bibleIndex has returned, so the success is stored before the slow load goes on.
        fastStored.set_value();
    });
    fast.join();
    slow.join();  // its failing load is discarded: the stored success is returned
    ASSERT_NE(fastResult, nullptr);
    // Compares the pointers: both callers must share one index, not hold two equal ones.
    EXPECT_EQ(slowResult, fastResult);
    EXPECT_TRUE(QM_VALUE(w.service->biblePreparationResult(BibleTranslation::revisedKorean)).succeeded());
}

TEST(SermonDataService, PrepareInitialDataNamesFailuresInOrder) {
    World w;
    w.builtIn("SermonData/BibleKRV.json", bytes(smallLibrary("개역한글")));
    // A missing file does not stop the run; its name is added to the list. Readings come first,
    // then hymns, then the translations in the order given. The second translation has its file
    // and so is absent from the result.
    const auto failed = w.service->prepareInitialData(
        {BibleTranslation::revisedKorean, BibleTranslation::revisedKoreanClassic, BibleTranslation::niv, BibleTranslation::hebrew},
        [] { return false; });
    EXPECT_EQ(failed, (QStringList{"교독문", "찬송가", "개역개정", "NIV", "BHS 히브리어 성경"}));
    EXPECT_TRUE(w.service->isPrepared(SermonMaterialKind::hymn, BibleTranslation::niv));
    EXPECT_TRUE(w.service->isPrepared(SermonMaterialKind::responsiveReading, BibleTranslation::niv));
    // The hymn failure met during preparation is still reported in full to a later caller.
    EXPECT_EQ(serviceErrorOf([&] { w.service->hymnText("1"); }), "Hymns.json 자료 파일을 앱에서 찾지 못했습니다.");
}

TEST(SermonDataService, PrepareInitialDataStopsWhenCancelled) {
    World w;
    // The cancel check comes before the first load, so the pack is not asked and nothing is marked
    // as prepared.
    EXPECT_THROW(w.service->prepareInitialData({BibleTranslation::niv}, [] { return true; }), PreparationCancelled);
    EXPECT_TRUE(w.pack->questions().isEmpty());
    EXPECT_FALSE(w.service->isPrepared(SermonMaterialKind::responsiveReading, BibleTranslation::niv));
    // Cancelled after the readings: the hymns are not loaded.
    int asked = 0;
    // The first check answers false and the second true, so exactly one load runs between them.
    // The readings have no file here, yet their stored failure counts as prepared.
    EXPECT_THROW(w.service->prepareInitialData({}, [&] { return ++asked > 1; }), PreparationCancelled);
    EXPECT_TRUE(w.service->isPrepared(SermonMaterialKind::responsiveReading, BibleTranslation::niv));
    EXPECT_FALSE(w.service->isPrepared(SermonMaterialKind::hymn, BibleTranslation::niv));
}

TEST(SermonDataService, QuickBooks) {
    World w;
    auto lib = changeBook(smallLibrary("GNT 헬라어 성경"), 0, [](QJsonObject& b) {
        // Verses 3 and 4 are left out on purpose: the quick book must offer 1 to 5, filling the
        // gap up to the highest verse.
        b["chapters"] = QJsonObject{{"1", QJsonObject{{"1", "a"}, {"2", "b"}, {"5", "c"}}}};
        b["verseCount"] = 3;
    });
    // 3 verses in the changed book plus 2 in the other; changeBook leaves this total alone.
    lib["verseCount"] = 5;
    w.builtIn("SermonData/BibleGreek.json", bytes(lib));
    const auto books = w.service->bibleQuickBooks(BibleTranslation::greek);
    ASSERT_EQ(books.size(), 2u);
    // The file gives no canonicalOrder, so the Greek books are numbered from 39, the zero-based
    // place after the 39 Old Testament books.
    EXPECT_EQ(books[0].order, 39);
    EXPECT_EQ(books[0].testament, BibleTestament::newTestament);
    EXPECT_EQ(books[0].versesByChapter, (std::map<int64_t, std::vector<int64_t>>{{1, {1, 2, 3, 4, 5}}}));
    EXPECT_EQ(books[1].shortName, "출");

    // Order 66 is the first one past the New Testament, which ends at 65, and 43 lies inside it.
    auto catholic = changeBook(smallLibrary("가톨릭 성경"), 1, [](QJsonObject& b) { b["canonicalOrder"] = 66; });
    catholic = changeBook(catholic, 0, [](QJsonObject& b) { b["canonicalOrder"] = 43; });
    w.builtIn("SermonData/BibleCatholic.json", bytes(catholic));
    const auto cbooks = w.service->bibleQuickBooks(BibleTranslation::catholic);
    EXPECT_EQ(cbooks[0].testament, BibleTestament::newTestament);
    EXPECT_EQ(cbooks[1].testament, BibleTestament::apocrypha);
    // The same order in a translation without an apocrypha tab is filed under the Old Testament.
    w.builtIn("SermonData/Bible.json", bytes(changeBook(smallLibrary("개역개정"), 1, [](QJsonObject& b) { b["canonicalOrder"] = 66; })));
    EXPECT_EQ(w.service->bibleQuickBooks(BibleTranslation::revisedKorean)[1].testament, BibleTestament::oldTestament);
    // No NIV file was written: a failed load throws here instead of giving an empty list.
    EXPECT_THROW(w.service->bibleQuickBooks(BibleTranslation::niv), SermonLookupError);
}

TEST(SermonDataService, GeneratedBuiltInResourcesLoad) {
    SermonDataService service(ResourceBundle("built", {QStringLiteral(QM_RESOURCES_BUILD_DIR)}),
                              std::make_shared<NoPackResources>());
    const auto index = service.bibleIndex(BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(index->library.books.size(), 66u);
    EXPECT_EQ(index->library.verseCount, 31102);
    // Indexes are zero-based, so 18 is the nineteenth book, and 39 below is the first book of the
    // New Testament.
    EXPECT_EQ(index->library.books[18].chapters.size(), 150u);  // 시편
    EXPECT_EQ(index->library.books[61].shortName, "요일");
    EXPECT_EQ(service.hymnOptions().size(), 645u);
    EXPECT_EQ(service.responsiveReadingOptions().size(), 137u);
    EXPECT_EQ(service.bibleQuickBooks(BibleTranslation::revisedKoreanClassic)[39].testament, BibleTestament::newTestament);
}

TEST(SermonDataService, GeneratedFixturesOfEveryKnownCanonLoad) {
    SermonDataService service(ResourceBundle("fixtures", {QStringLiteral(QM_SERMON_GENERATED_FIXTURES)}),
                              std::make_shared<NoPackResources>());
    const std::vector<BibleTranslation> translations{
        BibleTranslation::revisedKorean, BibleTranslation::revisedKoreanClassic, BibleTranslation::newKorean,
        BibleTranslation::easy, BibleTranslation::niv, BibleTranslation::kjv, BibleTranslation::nlt,
        BibleTranslation::hebrew, BibleTranslation::greek};
    // Only readings and hymns are named as failed, which means that all nine translations loaded
    // and passed validation.
    EXPECT_EQ(service.prepareInitialData(translations, [] { return false; }), (QStringList{"교독문", "찬송가"}));
    EXPECT_EQ(service.bibleIndex(BibleTranslation::niv)->library.books.front().name, "Genesis");
    EXPECT_EQ(service.bibleIndex(BibleTranslation::hebrew)->library.books.size(), 39u);
    const auto greek = service.bibleQuickBooks(BibleTranslation::greek);
    ASSERT_EQ(greek.size(), 27u);
    EXPECT_EQ(greek.front().order, 39);
    // 27 books numbered without a gap from 39 end at 65.
    EXPECT_EQ(greek.back().order, 65);
    // The last book ends at 22:21. at() throws if chapter 22 is missing, so the test cannot pass
    // by accident.
    EXPECT_EQ(greek.back().versesByChapter.at(22).back(), 21);
}

}  // namespace
