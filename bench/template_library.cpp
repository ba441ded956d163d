// Template library save and load at 1, 16, 64 and 128 MiB (the last just under the save
// limit), against parsing the same bytes with the strict JSON reader: the floor a load
// cannot beat. Peak memory is the process's high-water mark after each run.
#include "foundation/Json.h"
#include "templates/TemplateLibraryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace qm;

// Folders of 50 templates of about 32 KiB of text each, up to the given encoded size.
TemplateFolderList libraryOf(int64_t bytes) {
    const QString text = QStringLiteral("주일 예배 광고와 기도 제목입니다. / ").repeated(1000);
    const auto one = [&](int64_t i) {
        return SavedTemplate{QUuid::createUuid(), QStringLiteral("템플릿 %1").arg(i, 6, 10, QLatin1Char('0')), text, text, {},
                             QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())};
    };
    // Measured: two templates minus one gives the size one more adds.
    const TemplateFolder probe{QUuid::createUuid(), QStringLiteral("폴더 000000"), {one(0)}};
    TemplateFolder probeTwo = probe;
    probeTwo.templates.push_back(one(1));
    const int64_t perTemplate = TemplateLibraryStore::encodeLibrary({probeTwo}).size() -
                                TemplateLibraryStore::encodeLibrary({probe}).size();
    const int64_t count = std::max<int64_t>(1, bytes / (perTemplate + 4));
    TemplateFolderList folders;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 50 == 0)
            folders.push_back({QUuid::createUuid(), QStringLiteral("폴더 %1").arg(i / 50, 6, 10, QLatin1Char('0')), {}});
        folders.back().templates.push_back(one(i));
    }
    return folders;
}

int64_t targetBytes(const benchmark::State& state) {
    const int64_t mib = state.range(0);
    return mib == 128 ? TemplateLibraryStore::maximumSaveBytes - (2 << 20) : mib << 20;
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_save(benchmark::State& state) {
    const TemplateFolderList folders = libraryOf(targetBytes(state));
    QTemporaryDir dir;
    TemplateLibraryStore store(dir.path());
    store.loadAndMigrate();
    for (auto _ : state) benchmark::DoNotOptimize(store.save(folders));
    state.SetBytesProcessed(int64_t(state.iterations()) * TemplateLibraryStore::encodeLibrary(folders).size());
    peakMemory(state);
}

void BM_load(benchmark::State& state) {
    QTemporaryDir dir;
    TemplateLibraryStore(dir.path()).save(libraryOf(targetBytes(state)));
    const qint64 size = QFileInfo(dir.path() + QStringLiteral("/TemplateLibrary.json")).size();
    for (auto _ : state) benchmark::DoNotOptimize(TemplateLibraryStore(dir.path()).loadAndMigrate());
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    peakMemory(state);
}

// The floor: the strict reader's parse alone over the same library bytes.
void BM_json_parse_floor(benchmark::State& state) {
    const QByteArray bytes = TemplateLibraryStore::encodeLibrary(libraryOf(targetBytes(state)));
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

}  // namespace

BENCHMARK(BM_save)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_load)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_json_parse_floor)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
