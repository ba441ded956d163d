// A 50 MB doctrine data pack: validate, install and load, each with its peak resident
// memory (its own process), alternately beside the peers that move the same bytes:
// sha256sum over the pack's files and cp -r of the pack folder (with their peak memory).
#include "SideBySide.h"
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

void report(benchmark::State& state, double peakMB, double peerPeakMB, const std::string& peer) {
    state.counters["pack_MB"] = double(packBytes()) / 1e6;
    state.counters["peak_RSS_MB"] = peakMB;
    state.counters[peer + "_peak_RSS_MB"] = peerPeakMB;
}

// Each operation alternately beside its peer moving the same bytes: sha256sum over the
// pack's files (validate, load) and cp -r of the pack folder (install).
void BM_ValidatePack(benchmark::State& state) {
    const DataPackValidator validator;
    const QStringList sha = QStringList{QStringLiteral("sha256sum")} + packFiles();
    qm::bench::sideBySide(
        state, 5, "sha256sum", [&] { benchmark::DoNotOptimize(validator.validate(kPack)); }, [&] { run(sha); });
    report(state, peakRssOf({self(), QStringLiteral("--probe=validate")}), peakRssOf(sha), "sha256sum");
}
BENCHMARK(BM_ValidatePack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_InstallPack(benchmark::State& state) {
    QTemporaryDir tmp;
    qm::bench::Samples ours, peer;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            const QString root = tmp.path() + "/root" + QString::number(r);
            const QString copy = tmp.path() + "/copy" + QString::number(r);
            const auto runOurs = [&] {
                ours.add(qm::bench::timeMs([&] { DataPackStore(root, DataPackValidator()).installValidatedPack(kPack); }));
            };
            const auto runPeer = [&] {
                peer.add(qm::bench::timeMs([&] { run({QStringLiteral("cp"), QStringLiteral("-r"), kPack, copy}); }));
            };
            qm::bench::inRoundOrder(r, runOurs, runPeer);
            qm::files::removeRecursively(root);  // untimed
            qm::files::removeRecursively(copy);
        }
    }
    qm::bench::report(state, ours, peer, "cp_r");
    report(state, peakRssOf({self(), QStringLiteral("--probe=install"), tmp.path() + "/measured"}),
           peakRssOf({QStringLiteral("cp"), QStringLiteral("-r"), kPack, tmp.path() + "/measured-copy"}), "cp_r");
}
BENCHMARK(BM_InstallPack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LoadActivePack(benchmark::State& state) {
    QTemporaryDir tmp;
    DataPackStore store(tmp.path(), DataPackValidator());
    store.installValidatedPack(kPack);
    const QStringList sha = QStringList{QStringLiteral("sha256sum")} + packFiles();
    qm::bench::sideBySide(
        state, 5, "sha256sum", [&] { benchmark::DoNotOptimize(store.loadActiveValidatedPack()); }, [&] { run(sha); });
    report(state, peakRssOf({self(), QStringLiteral("--probe=load"), tmp.path()}), peakRssOf(sha), "sha256sum");
}
BENCHMARK(BM_LoadActivePack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
