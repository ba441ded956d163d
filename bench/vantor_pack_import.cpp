// Importing the full-size synthetic data pack (tools/vantor_pack_gen.py full, about 237 MB)
// beside its floors, alternately in one run. The floor: what `cp` + `sync` + `openssl dgst`
// do, in this process with plain POSIX calls and OpenSSL: the pack streamed through a 1 MiB
// buffer into one copy while its SHA-256 is taken, the copy and its folder's entry made
// durable (fsync). The peer: the same three programs run one after another as children.
// The temporary folders are made and removed outside the timed region. Peak memory is
// measured per case in a child process (its own high-water mark). The durability step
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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using qm::bench::Samples;
using qm::bench::timeMs;

const QString kPack = QStringLiteral(QM_BENCH_PACK);
constexpr size_t kChunk = 1 << 20;

void importInto(const QString& folder) {
    qm::VantorPackStore store(folder + QStringLiteral("/VantorPacks"), qm::checkPackSermonCollection);
    benchmark::DoNotOptimize(store.importPack(QUrl::fromLocalFile(kPack)));
}

int openOrDie(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    return fd;
}

// Reads at most `size` bytes; 0 at the end of the file.
size_t readSome(int fd, unsigned char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return size_t(n);
        if (errno != EINTR) std::abort();
    }
}

void writeAll(int fd, const unsigned char* p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::abort();
        p += n;
        size -= size_t(n);
    }
}

// Streams the pack through one buffer: its SHA-256 by OpenSSL, and, when `to` is open, a copy.
void streamDigest(int to) {
    const int from = openOrDie(QFile::encodeName(kPack), O_RDONLY);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) std::abort();
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    while (const size_t n = readSome(from, buffer.get(), kChunk)) {
        EVP_DigestUpdate(context.get(), buffer.get(), n);
        if (to >= 0) writeAll(to, buffer.get(), n);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    benchmark::DoNotOptimize(digest);
    ::close(from);
}

// cp + sync + openssl dgst -sha256 in one pass: the copy written, made durable, and its
// folder's entry made durable too.
void copyInto(const QString& folder) {
    const QByteArray dir = QFile::encodeName(folder);
    const int to = openOrDie(dir + "/copy", O_WRONLY | O_CREAT | O_EXCL);
    streamDigest(to);
    if (::fsync(to) != 0 || ::close(to) != 0) std::abort();
    const int dfd = openOrDie(dir, O_RDONLY | O_DIRECTORY);
    if (::fsync(dfd) != 0) std::abort();
    ::close(dfd);
}

void runProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

// The same work by the programs themselves: cp, then sync of the copy and of its folder
// (coreutils' sync fsyncs the files it is given), then openssl dgst -sha256 of the pack.
void toolsInto(const QString& folder) {
    const QString copy = folder + QStringLiteral("/copy");
    runProgram(QStringLiteral("cp"), {kPack, copy});
    runProgram(QStringLiteral("sync"), {copy, folder});
    runProgram(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), kPack});
}

// The import and `floor` alternately, five of each, each into a fresh folder made and removed
// outside the timed region.
void importBeside(benchmark::State& state, const std::string& floorName, void (*floor)(const QString&)) {
    Samples ours, theirs;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            QTemporaryDir a, b;
            const auto runOurs = [&] { ours.add(timeMs([&] { importInto(a.path()); })); };
            const auto runFloor = [&] { theirs.add(timeMs([&] { floor(b.path()); })); };
            qm::bench::inRoundOrder(r, runOurs, runFloor);
        }  // the folders go here, untimed
    }
    qm::bench::report(state, ours, theirs, floorName);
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
    importBeside(state, "cp_fsync_sha256", copyInto);
    state.counters["pack_MB"] = double(QFileInfo(kPack).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = oursPeak;
    state.counters["cp_fsync_sha256_peak_RSS_MB"] = floorPeak;
}
BENCHMARK(BM_ImportFullPack_BesideCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The import beside cp, sync and openssl dgst run as programs, alternately.
void BM_ImportFullPack_BesideTools(benchmark::State& state) {
    if (!QFileInfo::exists(kPack)) return state.SkipWithError("the full-size pack is missing");
    for (const char* tool : {"cp", "sync", "openssl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return state.SkipWithError((std::string(tool) + " is not installed").c_str());
    importBeside(state, "cp_sync_openssl", toolsInto);
}
BENCHMARK(BM_ImportFullPack_BesideTools)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
            qm::bench::inRoundOrder(r, runOurs, runPeer);
        }
    }
    qm::bench::report(state, ours, peer, "syncfs");
    state.counters["files"] = double(pack.pack.files.size());
}
BENCHMARK(BM_Durability_FsyncEach_BesideSyncfs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The checks alone (read, digest, every entry validated) beside streaming the file through
// OpenSSL's SHA-256, as openssl dgst does.
void BM_ValidateFullPack_BesideReadAndDigest(benchmark::State& state) {
    if (!QFileInfo::exists(kPack)) return state.SkipWithError("the full-size pack is missing");
    qm::bench::sideBySide(
        state, 5, "read_sha256",
        [] {
            benchmark::DoNotOptimize(
                qm::vantorpack::readValidatedPack(QUrl::fromLocalFile(kPack), qm::checkPackSermonCollection).totalBytes);
        },
        [] { streamDigest(-1); });
}
BENCHMARK(BM_ValidateFullPack_BesideReadAndDigest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
