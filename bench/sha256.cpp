// SHA-256 throughput over a 64 MB buffer (data-pack files are hashed whole).
#include "foundation/Ids.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

static QByteArray makeBuffer() {
    QByteArray bytes(64 * 1024 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;   // xorshift: cheap, incompressible-looking bytes
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

static void BM_Sha256_64MB(benchmark::State& state) {
    static const QByteArray bytes = makeBuffer();
    for (auto _ : state) benchmark::DoNotOptimize(qm::sha256(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Sha256_64MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
