// Importing the full-size synthetic data pack (tools/vantor_pack_gen.py full, about 237 MB)
// beside its floor, alternately in one run: reading the pack file, its SHA-256 (OpenSSL)
// and one durable copy of its bytes (write + fsync), as `cp` + `fsync` + `openssl dgst`
// would. The temporary folders are made and removed outside the timed region. Peak memory
// is measured per case in a child process (its own high-water mark). The durability step
// alone: the pack's files written and made durable by fsync of each file and folder (ours)
// beside one syncfs of the whole file system.
#include "SideBySide.h"
#include "app/CorwellPackCollectionCheck.h"
#include "foundation/Files.h"
#include "sermon-data/VantorPackFile.h"
#include "sermon-data/VantorPackStore.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using qm::bench::Samples;
using qm::bench::timeMs;

const QString kPack = QStringLiteral(QM_BENCH_PACK);

void importInto(const QString& folder) {
    qm::VantorPackStore store(folder + QStringLiteral("/VantorPacks"), qm::checkPackSermonCollection);
    benchmark::DoNotOptimize(store.importPack(QUrl::fromLocalFile(kPack)));
}

// The pack file read and its SHA-256 taken by OpenSSL.
QByteArray readAndDigest() {
    QFile in(kPack);
    if (!in.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = in.readAll();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &n, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
    return bytes;
}

// cp + fsync + openssl dgst -sha256 of the same bytes, with plain POSIX calls: the copy
// written, made durable, and its folder's entry made durable too.
void copyInto(const QString& folder) {
    const QByteArray bytes = readAndDigest();
    const QByteArray dir = QFile::encodeName(folder);
    const int fd = ::open((dir + "/copy").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::abort();
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) std::abort();
    ::close(dfd);
}

void BM_ImportFullPack_BesideCopy(benchmark::State& state) {
    if (!QFileInfo::exists(kPack)) return state.SkipWithError("the full-size pack is missing");
    // Memory first, while this process is still small (a child starts with its parent's pages).
    const double oursPeak = qm::bench::peakRssInChild([] {
        QTemporaryDir dir;
        importInto(dir.path());
    });
    const double floorPeak = qm::bench::peakRssInChild([] {
        QTemporaryDir dir;
        copyInto(dir.path());
    });
    Samples ours, floor;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            QTemporaryDir a, b;
            const auto runOurs = [&] { ours.add(timeMs([&] { importInto(a.path()); })); };
            const auto runFloor = [&] { floor.add(timeMs([&] { copyInto(b.path()); })); };
            if (r % 2) { runFloor(); runOurs(); } else { runOurs(); runFloor(); }
        }   // the folders go here, untimed
    }
    qm::bench::report(state, ours, floor, "cp_fsync_sha256");
    state.counters["pack_MB"] = double(QFileInfo(kPack).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = oursPeak;
    state.counters["cp_fsync_sha256_peak_RSS_MB"] = floorPeak;
}
BENCHMARK(BM_ImportFullPack_BesideCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The pack's files written into fresh folders, then made durable: fsync of each file and
// folder (sync_file_range started as each was written) beside one syncfs.
void BM_Durability_FsyncEach_BesideSyncfs(benchmark::State& state) {
    if (!QFileInfo::exists(kPack)) return state.SkipWithError("the full-size pack is missing");
    const auto pack = qm::vantorpack::readValidatedPack(QUrl::fromLocalFile(kPack), qm::checkPackSermonCollection);
    const auto writeAll = [&](const QString& root, bool startWriteBack, QStringList& files, QStringList& folders) {
        folders = {root + QStringLiteral("/SermonData"), root + QStringLiteral("/HymnImages"), root};
        QDir().mkpath(folders[0]);
        QDir().mkpath(folders[1]);
        for (const auto& entry : pack.pack.files) {
            const QString file = root + u'/' + entry.path;
            if (startWriteBack) {
                qm::files::writeNew(file, entry.data, 0600, false);
            } else {
                QFile f(file);
                if (!f.open(QIODevice::WriteOnly) || f.write(entry.data) != entry.data.size()) std::abort();
            }
            files << file;
        }
    };
    Samples ours, peer;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            QTemporaryDir a, b;
            const auto runOurs = [&] {
                ours.add(timeMs([&] {
                    QStringList files, folders;
                    writeAll(a.path(), true, files, folders);
                    qm::files::syncWritten(files, folders);
                }));
            };
            const auto runPeer = [&] {
                peer.add(timeMs([&] {
                    QStringList files, folders;
                    writeAll(b.path(), false, files, folders);
                    const int fd = ::open(QFile::encodeName(b.path()).constData(), O_RDONLY | O_CLOEXEC);
                    if (fd < 0 || ::syncfs(fd) != 0) std::abort();
                    ::close(fd);
                }));
            };
            if (r % 2) { runPeer(); runOurs(); } else { runOurs(); runPeer(); }
        }
    }
    qm::bench::report(state, ours, peer, "syncfs");
    state.counters["files"] = double(pack.pack.files.size());
}
BENCHMARK(BM_Durability_FsyncEach_BesideSyncfs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The checks alone (read, digest, every entry validated) beside reading and digesting the file.
void BM_ValidateFullPack_BesideReadAndDigest(benchmark::State& state) {
    if (!QFileInfo::exists(kPack)) return state.SkipWithError("the full-size pack is missing");
    qm::bench::sideBySide(
        state, 5, "read_sha256",
        [] {
            benchmark::DoNotOptimize(
                qm::vantorpack::readValidatedPack(QUrl::fromLocalFile(kPack), qm::checkPackSermonCollection).totalBytes);
        },
        [] { benchmark::DoNotOptimize(readAndDigest()); });
}
BENCHMARK(BM_ValidateFullPack_BesideReadAndDigest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
