// Loading one full-size translation (66 books, 31,102 verses) through the sermon data
// service: read, strict decode, validate and cache, beside reading and parsing the same file
// with QJsonDocument. Reports the heap held per cached translation and the compact payload
// (verse text plus key tables); cached lookups and the quick picker's books beside plain
// Qt containers doing the same; the load of the 개역개정 file with both check files beside
// Qt reading, parsing and hashing those files (and beside the same bytes loaded without
// them); and the resident growth of a fresh process that loads the built-in 개역한글, beside
// a fresh process that keeps the same file as a QJsonDocument.
#include "SideBySide.h"
#include "sermon-data/SermonDataService.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <malloc.h>

using namespace qm;

namespace {

std::shared_ptr<SermonDataService> makeService(const QString& root = QStringLiteral(QM_BENCH_BUNDLE)) {
    return std::make_shared<SermonDataService>(ResourceBundle("bench", {root}), std::make_shared<NoPackResources>());
}

size_t heapInUse() { return mallinfo2().uordblks; }

size_t payloadBytes(const BibleLibrary& library) {
    size_t bytes = 0;
    for (const auto& b : library.books)
        bytes += size_t(b.text.capacity()) * 2 + b.verses.capacity() * sizeof(BibleBook::Verse) +
                 b.chapters.capacity() * sizeof(BibleBook::Chapter);
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

// The load beside reading the same file and parsing it with Qt's QJsonDocument::fromJson.
void BM_LoadTranslation(benchmark::State& state) {
    auto service = makeService();
    const QString file = QStringLiteral(QM_BENCH_BUNDLE "/SermonData/Bible.json");
    qm::bench::sideBySide(
        state, 15, "QJsonDocument",
        [&] {
            service->invalidateVantorPackResources();
            benchmark::DoNotOptimize(service->bibleIndex(BibleTranslation::revisedKorean));
        },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(readFile(file))); });
    service->invalidateVantorPackResources();
    const size_t before = heapInUse();
    const auto index = service->bibleIndex(BibleTranslation::revisedKorean);
    const size_t held = heapInUse() - before;
    state.counters["verses"] = double(index->library.verseCount);
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["payload_MB"] = double(payloadBytes(index->library)) / 1e6;
}
BENCHMARK(BM_LoadTranslation)->Iterations(1)->Unit(benchmark::kMillisecond);

QString digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// The floor of a load with check files: the translation and both check files read and parsed
// by QJsonDocument, and the two whose digests are checked hashed by QCryptographicHash.
void checkedFilesFloor(const QString& root) {
    const QString folder = root + QStringLiteral("/SermonData/");
    for (const char* name : {"Bible.json", "BIBLE_MERGED_RANGE_EVIDENCE.json", "BibleContentQuality.json"}) {
        const QByteArray bytes = readFile(folder + QString::fromLatin1(name));
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
        if (std::strcmp(name, "BibleContentQuality.json") != 0)
            benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }
}

// The 개역개정 file with its merged-range evidence and quality catalogue, beside its floor
// (the three files read, parsed and the checked ones hashed by Qt), and beside a folder
// holding only a copy of the same translation file: what the check files cost a load.
void BM_LoadWithCheckFiles_BesideWithout(benchmark::State& state) {
    const QString checks = QStringLiteral(QM_BENCH_CHECKS_BUNDLE);
    QTemporaryDir plain;
    QDir().mkpath(plain.path() + "/SermonData");
    QFile::copy(checks + "/SermonData/Bible.json", plain.path() + "/SermonData/Bible.json");
    auto with = makeService(checks);
    with->setMergedRangeDigests({digestOf(checks + "/SermonData/BIBLE_MERGED_RANGE_EVIDENCE.json"),
                                 digestOf(checks + "/SermonData/Bible.json")});
    auto without = makeService(plain.path());
    const auto checked = with->bibleIndex(BibleTranslation::revisedKorean);
    if (!checked->mergedRanges || !checked->contentQuality) return state.SkipWithError("check files not applied");
    if (without->bibleIndex(BibleTranslation::revisedKorean)->mergedRanges) return state.SkipWithError("checks found");
    auto load = [](SermonDataService& s) {
        s.invalidateVantorPackResources();
        benchmark::DoNotOptimize(s.bibleIndex(BibleTranslation::revisedKorean));
    };
    if (!QFileInfo::exists(checks + "/SermonData/BibleContentQuality.json"))
        return state.SkipWithError("no quality catalogue");
    qm::bench::Samples ours, floor, unchecked;
    qm::bench::inTurns(state, 21,
                       {{&ours, [&] { load(*with); }},
                        {&floor, [&] { checkedFilesFloor(checks); }},
                        {&unchecked, [&] { load(*without); }}});
    qm::bench::report(state, ours, floor, "parse_and_hash");
    state.counters["without_checks_ms_min"] = unchecked.min();
    state.counters["without_checks_ms_med"] = unchecked.median();
    state.counters["file_MB"] = double(QFileInfo(checks + "/SermonData/Bible.json").size()) / 1e6;
}
BENCHMARK(BM_LoadWithCheckFiles_BesideWithout)->Unit(benchmark::kMillisecond)->Iterations(1);

long residentKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}

// In a fresh process: the code paths and tables a load touches are warmed on a small
// translation first, so the growth measured is the data the built-in load keeps and the
// memory it leaves behind.
int residentGrowthChild() {
    QTemporaryDir small;
    QDir().mkpath(small.path() + "/SermonData");
    QFile f(small.path() + "/SermonData/Bible.json");
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"version":1,"translation":"개역개정","verseCount":2,"books":[{"name":"창세기","short":"창",)"
            R"("chapters":{"1":{"1":"태초에 하나님이 천지를 창조하시니라","2":"땅이 혼돈하고"}},"verseCount":2}]})");
    f.close();
    auto warm = makeService(small.path());
    warm->bibleIndex(BibleTranslation::revisedKorean);
    auto service = makeService(QStringLiteral(QM_RESOURCES_BUILD_DIR));
    const long before = residentKiB();
    const auto index = service->bibleIndex(BibleTranslation::revisedKoreanClassic);
    const long after = residentKiB();
    std::printf("%ld\n", after - before);
    return index->library.verseCount > 0 ? 0 : 1;
}

// The peer in a fresh process of its own: the same file read and kept as Qt's QJsonDocument
// (warmed on a small document first, as ours is).
int residentGrowthQtChild() {
    benchmark::DoNotOptimize(QJsonDocument::fromJson(R"({"books":[{"name":"창세기","chapters":{"1":{"1":"태초에"}}}]})"));
    const QString file = QStringLiteral(QM_RESOURCES_BUILD_DIR "/SermonData/BibleKRV.json");
    const long before = residentKiB();
    const QJsonDocument kept = QJsonDocument::fromJson(readFile(file));
    const long after = residentKiB();
    std::printf("%ld\n", after - before);
    return kept.isObject() ? 0 : 1;
}

// Resident growth (MB) reported by a fresh process of this program started with `mode`; -1
// when it fails.
double childGrowthMB(const char* mode) {
    QProcess child;
    child.start(QStringLiteral("/proc/self/exe"), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return -1;
    return child.readAllStandardOutput().trimmed().toDouble() * 1024 / 1e6;
}

// Ours beside the same file kept as a QJsonDocument, each in fresh processes, alternately.
void BM_BuiltInLoad_ResidentGrowth(benchmark::State& state) {
    const QString file = QStringLiteral(QM_RESOURCES_BUILD_DIR "/SermonData/BibleKRV.json");
    qm::bench::Samples growth, qt;
    for (auto _ : state) {
        for (int r = 0; r < 6; ++r) {
            const bool oursFirst = r % 2 == 0;
            const double a = childGrowthMB(oursFirst ? "--resident-growth-child" : "--resident-growth-qt-child");
            const double b = childGrowthMB(oursFirst ? "--resident-growth-qt-child" : "--resident-growth-child");
            if (a < 0 || b < 0) return state.SkipWithError("child failed");
            growth.add(oursFirst ? a : b);
            qt.add(oursFirst ? b : a);
        }
    }
    state.counters["rss_growth_MB_min"] = growth.min();
    state.counters["rss_growth_MB_med"] = growth.median();
    state.counters["QJsonDocument_rss_growth_MB_min"] = qt.min();
    state.counters["QJsonDocument_rss_growth_MB_med"] = qt.median();
    state.counters["x_QJsonDocument_med"] = qt.median() > 0 ? growth.median() / qt.median() : 0;
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_BuiltInLoad_ResidentGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every later lookup is a locked map read; beside it, a plain locked QHash lookup that hands
// out a shared pointer.
void BM_CachedLookup(benchmark::State& state) {
    auto service = makeService();
    const auto held = service->bibleIndex(BibleTranslation::revisedKorean);
    QMutex mutex;
    QHash<int, std::shared_ptr<const SermonDataService::BibleIndex>> plain{{1, held}};
    qm::bench::sideBySide(
        state, 15, "locked_QHash",
        [&] {
            for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(service->bibleIndex(BibleTranslation::revisedKorean));
        },
        [&] {
            for (int i = 0; i < 10000; ++i) {
                QMutexLocker lock(&mutex);
                benchmark::DoNotOptimize(plain.value(1));
            }
        });
    state.counters["lookups_per_sample"] = 10000;
}
BENCHMARK(BM_CachedLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

// The quick picker's books beside a plain copy of what they hold: each book's names and every
// chapter's verse numbers, read from the translation file by QJsonDocument before timing,
// copied into a map of vectors.
void BM_QuickBooks(benchmark::State& state) {
    auto service = makeService();
    service->bibleIndex(BibleTranslation::revisedKorean);  // loaded before timing
    struct PlainBook {
        QString name, shortName;
        std::vector<std::pair<int64_t, std::vector<int64_t>>> chapters;
    };
    std::vector<PlainBook> plain;
    const QJsonDocument file = QJsonDocument::fromJson(readFile(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/Bible.json")));
    for (const QJsonValue b : file.object()[u"books"].toArray()) {
        const QJsonObject book = b.toObject();
        PlainBook& p = plain.emplace_back();
        p.name = book[u"name"].toString();
        p.shortName = book[u"short"].toString();
        const QJsonObject chapters = book[u"chapters"].toObject();
        for (auto c = chapters.begin(); c != chapters.end(); ++c) {
            auto& [number, verses] = p.chapters.emplace_back(c.key().toLongLong(), std::vector<int64_t>{});
            const QJsonObject vs = c.value().toObject();
            for (auto v = vs.begin(); v != vs.end(); ++v) verses.push_back(v.key().toLongLong());
        }
    }
    qm::bench::sideBySide(
        state, 15, "plain_copy", [&] { benchmark::DoNotOptimize(service->bibleQuickBooks(BibleTranslation::revisedKorean)); },
        [&] {
            std::vector<std::pair<QStringList, std::map<int64_t, std::vector<int64_t>>>> books;
            for (const PlainBook& book : plain) {
                auto& [names, chapters] = books.emplace_back();
                names << book.name << book.shortName;
                for (const auto& [number, verses] : book.chapters) {
                    auto& list = chapters[number];
                    list.insert(list.end(), verses.begin(), verses.end());
                }
            }
            benchmark::DoNotOptimize(books);
        });
}
BENCHMARK(BM_QuickBooks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--resident-growth-child") == 0) return residentGrowthChild();
    if (argc == 2 && std::strcmp(argv[1], "--resident-growth-qt-child") == 0) return residentGrowthQtChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
