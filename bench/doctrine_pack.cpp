// A 50 MB doctrine data pack: validate, install and load, in MB/s of pack bytes with each
// operation's peak resident memory, beside the peers that move the same bytes:
// sha256sum over the pack's files and cp -r of the pack folder.
#include "doctrine-core/DataPackStore.h"
#include "foundation/Files.h"

#include <benchmark/benchmark.h>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>
#include <cstring>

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

// Peak resident memory of a program run to its end, in MB, measured by a small Python
// parent (so the figure is the program's own, plus at most that parent's ~10 MB: a
// child of this process would inherit its resident pages into the count).
double peakRssOf(const QStringList& args) {
    static const char* script =
        "import resource, subprocess, sys\n"
        "subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)\n"
        "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n";
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) qFatal("cannot measure %s", qPrintable(args.join(u' ')));
    return p.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

QString self() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

// Runs a program to its end.
void run(const QStringList& args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(args.front(), args.mid(1));
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(args.front()));
}

void report(benchmark::State& state, double peakMB) {
    state.SetBytesProcessed(int64_t(state.iterations()) * packBytes());
    state.counters["pack_MB"] = double(packBytes()) / 1e6;
    state.counters["peak_RSS_MB"] = peakMB;
}

void BM_ValidatePack(benchmark::State& state) {
    const DataPackValidator validator;
    for (auto _ : state) benchmark::DoNotOptimize(validator.validate(kPack));
    report(state, peakRssOf({self(), QStringLiteral("--probe=validate")}));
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
    report(state, peakRssOf({self(), QStringLiteral("--probe=install"), tmp.path() + "/measured"}));
}
BENCHMARK(BM_InstallPack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadActivePack(benchmark::State& state) {
    QTemporaryDir tmp;
    DataPackStore store(tmp.path(), DataPackValidator());
    store.installValidatedPack(kPack);
    for (auto _ : state) benchmark::DoNotOptimize(store.loadActiveValidatedPack());
    report(state, peakRssOf({self(), QStringLiteral("--probe=load"), tmp.path()}));
}
BENCHMARK(BM_LoadActivePack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peers: the same bytes digested by sha256sum, and copied by cp.
void BM_Peer_Sha256sum(benchmark::State& state) {
    const QStringList args = QStringList{QStringLiteral("sha256sum")} + packFiles();
    for (auto _ : state) run(args);
    report(state, peakRssOf(args));
}
BENCHMARK(BM_Peer_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer_CpRecursive(benchmark::State& state) {
    QTemporaryDir tmp;
    int n = 0;
    for (auto _ : state) {
        const QString target = tmp.path() + "/copy" + QString::number(n++);
        run({QStringLiteral("cp"), QStringLiteral("-r"), kPack, target});
        state.PauseTiming();
        qm::files::removeRecursively(target);
        state.ResumeTiming();
    }
    report(state, peakRssOf({QStringLiteral("cp"), QStringLiteral("-r"), kPack, tmp.path() + "/measured"}));
}
BENCHMARK(BM_Peer_CpRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// "--probe=<operation> [root]" runs one operation once, for its peak memory.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strncmp(argv[1], "--probe=", 8) == 0) {
        const std::string op = argv[1] + 8;
        const QString root = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
        if (op == "validate") DataPackValidator().validate(kPack);
        else if (op == "install") DataPackStore(root, DataPackValidator()).installValidatedPack(kPack);
        else if (op == "load") DataPackStore(root, DataPackValidator()).loadActiveValidatedPack();
        else return 2;
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
