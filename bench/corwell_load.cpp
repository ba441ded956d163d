// Loading the full-size Corwell collection: read, strict decode (every sermon's full text
// rendered), validate and index the normalised pages; beside it, alternately, the floor:
// reading the same file and parsing it with Qt's QJsonDocument::fromJson, nothing more.
// Peak memory of each in a child process of its own.
#include "SideBySide.h"
#include "corwell/CorwellSermonService.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-data/SermonResourceFile.h"

#include <QFile>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace qm;

namespace {

const ResourceBundle& bundle() {
    static const ResourceBundle b("bench", {QStringLiteral(QM_BENCH_BUNDLE)});
    return b;
}

QByteArray fileBytes() {
    return *readSermonResourceFile(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/CorwellSermons.json"));
}

QJsonDocument parsedByQt() {
    QFile f(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/CorwellSermons.json"));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return QJsonDocument::fromJson(f.readAll());
}

void BM_LoadCollection(benchmark::State& state) {
    const auto none = std::make_shared<NoPackResources>();
    // Memory first, each case in a child of its own while this process is still small.
    qm::bench::reportPeakRss(state, [&] { benchmark::DoNotOptimize(CorwellSermonService(bundle(), none)); });
    qm::bench::reportPeakRss(
        state, [] { benchmark::DoNotOptimize(parsedByQt()); }, "QJsonDocument_");
    size_t pages = 0;
    qm::bench::sideBySide(
        state, 7, "QJsonDocument",
        [&] {
            CorwellSermonService service(bundle(), none);
            pages = 0;
            for (const auto& [n, list] : service.searchablePagesBySermon()) pages += list.size();
            benchmark::DoNotOptimize(pages);
        },
        [] { benchmark::DoNotOptimize(parsedByQt()); });
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const CorwellSermonService held(bundle(), none);
    state.counters["held_MB"] = double(mallinfo2().uordblks - before) / 1e6;
    state.counters["file_MB"] = double(fileBytes().size()) / 1e6;
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LoadCollection)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
