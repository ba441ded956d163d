// A 50 MB doctrine data pack: validate, install and load, in MB/s of pack bytes with each
// operation's peak resident memory, beside the peers that move the same bytes:
// sha256sum over the pack's files and cp -r of the pack folder.
#include "DoctrineDisciplineCore/DataPackStore.h"
#include "foundation/Files.h"

#include <benchmark/benchmark.h>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace doctrine;

namespace {

const QString kPack = QStringLiteral(QM_BENCH_DOCTRINE_PACK);

QStringList packFiles() {
    QStringList out;
    QDirIterator it(kPack, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    out.sort();
    return out;
}

int64_t packBytes() {
    static const int64_t bytes = [] {
        int64_t n = 0;
        for (const QString& f : packFiles()) n += QFileInfo(f).size();
        return n;
    }();
    return bytes;
}

// Peak resident memory of fn run once in a child process, in MB.
double peakRssOf(const std::function<void()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            fn();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// Runs a program to its end; returns its peak resident memory in MB.
double run(const QStringList& args) {
    std::vector<QByteArray> bytes;
    for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (auto& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) qFatal("cannot start %s", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) qFatal("%s failed", argv[0]);
    return double(ru.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double peakMB) {
    state.SetBytesProcessed(int64_t(state.iterations()) * packBytes());
    state.counters["pack_MB"] = double(packBytes()) / 1e6;
    state.counters["peak_RSS_MB"] = peakMB;
}

void BM_ValidatePack(benchmark::State& state) {
    const DataPackValidator validator;
    for (auto _ : state) benchmark::DoNotOptimize(validator.validate(kPack));
    report(state, peakRssOf([&] { validator.validate(kPack); }));
}
BENCHMARK(BM_ValidatePack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstallPack(benchmark::State& state) {
    QTemporaryDir tmp;
    int n = 0;
    for (auto _ : state) {
        const QString root = tmp.path() + "/root" + QString::number(n++);
        DataPackStore(root, DataPackValidator()).installValidatedPack(kPack);
        state.PauseTiming();
        qm::files::removeRecursively(root);
        state.ResumeTiming();
    }
    report(state, peakRssOf([&] { DataPackStore(tmp.path() + "/measured", DataPackValidator()).installValidatedPack(kPack); }));
}
BENCHMARK(BM_InstallPack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadActivePack(benchmark::State& state) {
    QTemporaryDir tmp;
    DataPackStore store(tmp.path(), DataPackValidator());
    store.installValidatedPack(kPack);
    for (auto _ : state) benchmark::DoNotOptimize(store.loadActiveValidatedPack());
    report(state, peakRssOf([&] { store.loadActiveValidatedPack(); }));
}
BENCHMARK(BM_LoadActivePack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peers: the same bytes digested by sha256sum, and copied by cp.
void BM_Peer_Sha256sum(benchmark::State& state) {
    const QStringList args = QStringList{QStringLiteral("sha256sum")} + packFiles();
    double peak = 0;
    for (auto _ : state) peak = run(args);
    report(state, peak);
}
BENCHMARK(BM_Peer_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer_CpRecursive(benchmark::State& state) {
    QTemporaryDir tmp;
    double peak = 0;
    int n = 0;
    for (auto _ : state) {
        const QString target = tmp.path() + "/copy" + QString::number(n++);
        peak = run({QStringLiteral("cp"), QStringLiteral("-r"), kPack, target});
        state.PauseTiming();
        qm::files::removeRecursively(target);
        state.ResumeTiming();
    }
    report(state, peak);
}
BENCHMARK(BM_Peer_CpRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
