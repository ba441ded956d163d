// SHA-256 throughput over a 64 MB buffer (data-pack files are hashed whole), beside
// OpenSSL's own in-process digest of the same bytes: the peer that uses the CPU's SHA
// instructions where it has them.
#include "SideBySide.h"
#include "foundation/Ids.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>

namespace {

const QByteArray& buffer() {
    static const QByteArray bytes = [] {
        QByteArray b(64 * 1024 * 1024, Qt::Uninitialized);
        quint32 x = 2463534242u;   // xorshift: cheap, incompressible-looking bytes
        for (qsizetype i = 0; i < b.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b[i] = char(x);
        }
        return b;
    }();
    return bytes;
}

QByteArray openSslDigest(const QByteArray& bytes) {
    QByteArray out(32, Qt::Uninitialized);
    unsigned int n = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char*>(out.data()), &n, EVP_sha256(),
               nullptr);
    return out;
}

void BM_Sha256_64MB(benchmark::State& state) {
    const QByteArray& bytes = buffer();
    for (auto _ : state) benchmark::DoNotOptimize(qm::sha256(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Sha256_64MB)->Unit(benchmark::kMillisecond);

// Ours and OpenSSL alternately; the MB/s figures are from the medians.
void BM_Sha256_64MB_BesideOpenSSL(benchmark::State& state) {
    const QByteArray& bytes = buffer();
    if (qm::sha256(bytes) != openSslDigest(bytes)) state.SkipWithError("digests differ");
    qm::bench::sideBySide(
        state, 9, "openssl", [&] { benchmark::DoNotOptimize(qm::sha256(bytes)); },
        [&] { benchmark::DoNotOptimize(openSslDigest(bytes)); });
    const double mb = double(bytes.size()) / 1e6;
    state.counters["MB_per_s"] = mb / (state.counters["ms_med"] / 1e3);
    state.counters["openssl_MB_per_s"] = mb / (state.counters["openssl_ms_med"] / 1e3);
}
BENCHMARK(BM_Sha256_64MB_BesideOpenSSL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
