// Importing the full-size synthetic data pack (tools/vantor_pack_gen.py full, about 237 MB):
// wall time of the whole import and of its checks alone, and the peak memory of an import
// next to the pack file's size (the floor: the file is read into memory once). The SHA-256
// throughput over the same bytes is printed for comparison with `sha256sum` and `cp` of the
// file (run beside it: hyperfine 'sha256sum <pack>' 'cp <pack> /tmp/x').
#include "app/CorwellPackCollectionCheck.h"
#include "foundation/Ids.h"
#include "sermon-data/VantorPackFile.h"
#include "sermon-data/VantorPackStore.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <fstream>
#include <string>

namespace {

const QString kPack = QStringLiteral(QM_BENCH_PACK);

// The resident-set peak since the last reset (Linux keeps it in VmHWM; writing 5 to
// clear_refs starts it again from the current size).
double peakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ImportFullPack(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        qm::VantorPackStore store(dir.path() + QStringLiteral("/VantorPacks"), qm::checkPackSermonCollection);
        resetPeak();
        state.ResumeTiming();
        const auto summary = store.importPack(QUrl::fromLocalFile(kPack));
        benchmark::DoNotOptimize(summary);
        state.PauseTiming();
        peak = std::max(peak, peakResidentMB());
        state.ResumeTiming();
    }
    state.counters["pack_MB"] = double(QFileInfo(kPack).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = peak;
}
BENCHMARK(BM_ImportFullPack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ValidateFullPack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qm::vantorpack::readValidatedPack(QUrl::fromLocalFile(kPack), qm::checkPackSermonCollection).totalBytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(kPack).size());
}
BENCHMARK(BM_ValidateFullPack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Sha256OfThePackFile(benchmark::State& state) {
    QFile file(kPack);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the full-size pack is missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) benchmark::DoNotOptimize(qm::sha256(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Sha256OfThePackFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
