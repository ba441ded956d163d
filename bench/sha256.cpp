// SHA-256 throughput over a 64 MB buffer (data-pack files are hashed whole), beside
// OpenSSL's own in-process digest of the same bytes: the peer that uses the CPU's SHA
// instructions where it has them. Also QtCore's digest, which the start-up check of the
// built-in church calendar uses, over that calendar's bytes and over the large buffer.
#include "SideBySide.h"
#include "foundation/Ids.h"
#include "foundation/QtCoreDigest.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QFile>

namespace {

const QByteArray& buffer() {
    static const QByteArray bytes = [] {
        QByteArray b(64 * 1024 * 1024, Qt::Uninitialized);
        quint32 x = 2463534242u;  // xorshift: cheap, incompressible-looking bytes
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

// The bytes the start-up check digests: the built-in year, compiled into this program.
const QByteArray& builtInYear() {
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(":/ZedazeZevevidoZar/calendar-2026.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// QtCore's digest and OpenSSL's alternately over the same bytes; each sample digests them
// `repeats` times so that short inputs are timed above the clock's grain.
void qtCoreBesideOpenSSL(benchmark::State& state, const QByteArray& bytes, int repeats) {
    if (bytes.isEmpty()) return state.SkipWithError("no bytes");
    if (qm::sha256HexInQtCore(bytes) != QString::fromLatin1(openSslDigest(bytes).toHex()))
        return state.SkipWithError("digests differ");
    qm::bench::sideBySide(
        state, 15, "openssl",
        [&] {
            for (int i = 0; i < repeats; ++i) benchmark::DoNotOptimize(qm::sha256HexInQtCore(bytes));
        },
        [&] {
            for (int i = 0; i < repeats; ++i) benchmark::DoNotOptimize(openSslDigest(bytes));
        });
    const double mb = double(bytes.size()) * repeats / 1e6;
    state.counters["bytes"] = double(bytes.size());
    state.counters["MB_per_s"] = mb / (state.counters["ms_med"] / 1e3);
    state.counters["openssl_MB_per_s"] = mb / (state.counters["openssl_ms_med"] / 1e3);
}

void BM_Sha256InQtCore_BuiltInYear_BesideOpenSSL(benchmark::State& state) {
    qtCoreBesideOpenSSL(state, builtInYear(), 20);
}
BENCHMARK(BM_Sha256InQtCore_BuiltInYear_BesideOpenSSL)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sha256InQtCore_64MB_BesideOpenSSL(benchmark::State& state) { qtCoreBesideOpenSSL(state, buffer(), 1); }
BENCHMARK(BM_Sha256InQtCore_64MB_BesideOpenSSL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
