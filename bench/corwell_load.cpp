// Loading the full-size Corwell collection: read, strict decode (every sermon's full text
// rendered), validate and index the normalised pages. The floor is parsing the same bytes
// into a JSON tree and nothing more.
#include "corwell/CorwellSermonService.h"
#include "foundation/Json.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-data/SermonResourceFile.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

using namespace qm;

namespace {

const ResourceBundle& bundle() {
    static const ResourceBundle b("bench", {QStringLiteral(QM_BENCH_BUNDLE)});
    return b;
}

QByteArray fileBytes() {
    return *readSermonResourceFile(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/CorwellSermons.json"));
}

double peakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_LoadCollection(benchmark::State& state) {
    const auto none = std::make_shared<NoPackResources>();
    size_t pages = 0;
    for (auto _ : state) {
        CorwellSermonService service(bundle(), none);
        pages = 0;
        for (const auto& [n, list] : service.searchablePagesBySermon()) pages += list.size();
        benchmark::DoNotOptimize(pages);
    }
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const CorwellSermonService held(bundle(), none);
    state.counters["held_MB"] = double(mallinfo2().uordblks - before) / 1e6;
    state.counters["file_MB"] = double(fileBytes().size()) / 1e6;
    state.counters["pages"] = double(pages);
    state.counters["peak_RSS_MB"] = peakRssMB();
}
BENCHMARK(BM_LoadCollection)->Unit(benchmark::kMillisecond);

// Floor: the JSON parse alone of the same bytes (already in memory).
void BM_ParseOnlyFloor(benchmark::State& state) {
    const QByteArray bytes = fileBytes();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(bytes));
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ParseOnlyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
