// Loading one full-size translation (66 books, 31,102 verses) through the sermon data
// service: read, strict decode, validate and cache. Reports the heap held per cached
// translation and the compact payload (verse text plus key tables).
#include "sermon-data/SermonDataService.h"

#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <malloc.h>

using namespace qm;

namespace {

std::shared_ptr<SermonDataService> makeService() {
    return std::make_shared<SermonDataService>(ResourceBundle("bench", {QStringLiteral(QM_BENCH_BUNDLE)}),
                                                std::make_shared<NoPackResources>());
}

size_t heapInUse() { return mallinfo2().uordblks; }

size_t payloadBytes(const BibleLibrary& library) {
    size_t bytes = 0;
    for (const auto& b : library.books)
        bytes += size_t(b.text.capacity()) * 2 + b.verses.capacity() * sizeof(BibleBook::Verse) +
                 b.chapters.capacity() * sizeof(BibleBook::Chapter);
    return bytes;
}

void BM_LoadTranslation(benchmark::State& state) {
    auto service = makeService();
    for (auto _ : state) {
        service->invalidateVantorPackResources();
        benchmark::DoNotOptimize(service->bibleIndex(BibleTranslation::revisedKorean));
    }
    service->invalidateVantorPackResources();
    const size_t before = heapInUse();
    const auto index = service->bibleIndex(BibleTranslation::revisedKorean);
    const size_t held = heapInUse() - before;
    state.counters["verses"] = double(index->library.verseCount);
    state.counters["file_MB"] = double(QFileInfo(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/Bible.json")).size()) / 1e6;
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["payload_MB"] = double(payloadBytes(index->library)) / 1e6;
}
BENCHMARK(BM_LoadTranslation)->Unit(benchmark::kMillisecond);

// Every later lookup is a locked map read.
void BM_CachedLookup(benchmark::State& state) {
    auto service = makeService();
    service->bibleIndex(BibleTranslation::revisedKorean);
    for (auto _ : state) benchmark::DoNotOptimize(service->bibleIndex(BibleTranslation::revisedKorean));
}
BENCHMARK(BM_CachedLookup);

void BM_QuickBooks(benchmark::State& state) {
    auto service = makeService();
    for (auto _ : state) benchmark::DoNotOptimize(service->bibleQuickBooks(BibleTranslation::revisedKorean));
}
BENCHMARK(BM_QuickBooks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
