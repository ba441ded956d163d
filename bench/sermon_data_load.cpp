// Loading one full-size translation (66 books, 31,102 verses) through the sermon data
// service: read, strict decode, validate and cache, beside reading and parsing the same file
// with QJsonDocument. Reports the heap held per cached translation and the compact payload
// (verse text plus key tables); cached lookups and the quick picker's books beside plain
// Qt containers doing the same; the load of the 개역개정 file with both check files beside
// the same bytes loaded without them; and the resident growth of a fresh process that
// loads the built-in 개역한글, beside its file size.
#include "SideBySide.h"
#include "foundation/Ids.h"
#include "sermon-data/SermonDataService.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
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

// The 개역개정 file with its merged-range evidence and quality catalogue, beside a folder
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
    qm::bench::sideBySide(state, 21, "without_checks", [&] { load(*with); }, [&] { load(*without); });
    // The one digest of the translation's bytes alone, on this thread: the least the checks
    // add to a load when it cannot overlap the decode.
    QFile file(checks + "/SermonData/Bible.json");
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no translation file");
    const QByteArray bytes = file.readAll();
    qm::bench::Samples digest;
    for (int r = 0; r < 21; ++r) digest.add(qm::bench::timeMs([&] { benchmark::DoNotOptimize(sha256Hex(bytes)); }));
    state.counters["digest_alone_ms_min"] = digest.min();
    state.counters["digest_alone_ms_med"] = digest.median();
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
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

void BM_BuiltInLoad_ResidentGrowth(benchmark::State& state) {
    const QString file = QStringLiteral(QM_RESOURCES_BUILD_DIR "/SermonData/BibleKRV.json");
    qm::bench::Samples growth;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            QProcess child;
            child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--resident-growth-child")});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) return state.SkipWithError("child failed");
            growth.add(child.readAllStandardOutput().trimmed().toDouble() * 1024 / 1e6);
        }
    }
    const double fileMB = double(QFileInfo(file).size()) / 1e6;
    state.counters["rss_growth_MB_min"] = growth.min();
    state.counters["rss_growth_MB_med"] = growth.median();
    state.counters["file_MB"] = fileMB;
    state.counters["x_file_med"] = growth.median() / fileMB;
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
// chapter's verse numbers copied into a map of vectors.
void BM_QuickBooks(benchmark::State& state) {
    auto service = makeService();
    const auto index = service->bibleIndex(BibleTranslation::revisedKorean);
    qm::bench::sideBySide(
        state, 15, "plain_copy", [&] { benchmark::DoNotOptimize(service->bibleQuickBooks(BibleTranslation::revisedKorean)); },
        [&] {
            std::vector<std::pair<QStringList, std::map<int64_t, std::vector<int64_t>>>> books;
            for (const BibleBook& book : index->library.books) {
                auto& [names, chapters] = books.emplace_back();
                names << book.name << book.shortName;
                for (const auto& chapter : book.chapters) {
                    auto& list = chapters[chapter.number];
                    for (const auto& verse : book.versesOf(chapter)) list.push_back(verse.number);
                }
            }
            benchmark::DoNotOptimize(books);
        });
}
BENCHMARK(BM_QuickBooks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--resident-growth-child") == 0) return residentGrowthChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
