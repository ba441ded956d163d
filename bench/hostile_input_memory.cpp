// Peak resident memory of reading hostile files that stay within the byte caps: a template
// import of about 120 MB of tiny JSON values, and data packs of about 100 MB of XML (tiny
// values, one long string, one long data value, a million short strings). Each reading runs
// in a process of its own, alternately beside the floor: the same file's bytes read once
// into memory by QFile, in the same kind of process.
#include "SideBySide.h"
#include "sermon-data/VantorPackFile.h"
#include "templates/TemplateLibraryStore.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>
#include <functional>

namespace {

constexpr qint64 kTemplateBytes = 120LL * 1000 * 1000;
constexpr qint64 kPackBytes = 100LL * 1000 * 1000;

// Writes `head`, then `unit` until the file is about `size` bytes, then `tail`.
void writeRepeated(const QString& path, const QByteArray& head, const QByteArray& unit, const QByteArray& tail, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(head);
    QByteArray block;
    while (block.size() < (1 << 20)) block += unit;
    qint64 written = head.size();
    while (written + block.size() + tail.size() <= size) written += f.write(block);
    while (written + unit.size() + tail.size() <= size) written += f.write(unit);
    f.write(tail);
}

const QByteArray kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

// Peak resident memory of a program run to its end, in MB, measured by a small Python
// parent (a forked child of this process would count this process's pages too).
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

// Ours and the floor alternately, three rounds; the highest peak of each side.
void measure(benchmark::State& state, const char* probe, const std::function<void(const QString&)>& make) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/input");
    make(file);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        for (int r = 0; r < 3; ++r) {
            const auto runOurs = [&] { ours = std::max(ours, peakRssOf({self(), QString::fromLatin1(probe), file})); };
            const auto runFloor = [&] { floor = std::max(floor, peakRssOf({self(), QStringLiteral("--probe=bytes"), file})); };
            qm::bench::inRoundOrder(r, runOurs, runFloor);
        }
    }
    state.counters["input_MB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["peak_RSS_MB"] = ours;
    state.counters["bytes_once_peak_RSS_MB"] = floor;
    state.counters["x_bytes_once"] = floor > 0 ? ours / floor : 0;
}

void BM_TemplateImportOfEmptyArrays(benchmark::State& state) {
    measure(state, "--probe=template", [](const QString& f) { writeRepeated(f, "[", "[],", "[]]", kTemplateBytes); });
}
BENCHMARK(BM_TemplateImportOfEmptyArrays)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_TemplateImportOfShortStrings(benchmark::State& state) {
    // 1,900,000 values of 60 bytes: under the value limit, so the whole tree is built.
    measure(state, "--probe=template", [](const QString& f) {
        writeRepeated(f, "[", "\"" + QByteArray(57, 'a') + "\",", "\"\"]", 1'900'000LL * 61);
    });
}
BENCHMARK(BM_TemplateImportOfShortStrings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PackOfEmptyArrays(benchmark::State& state) {
    measure(state, "--probe=pack", [](const QString& f) { writeRepeated(f, kPlistHead + "<array>", "<array/>", "</array></plist>", kPackBytes); });
}
BENCHMARK(BM_PackOfEmptyArrays)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PackOfOneLongString(benchmark::State& state) {
    measure(state, "--probe=pack", [](const QString& f) {
        writeRepeated(f, kPlistHead + "<dict><key>format</key><string>", "aaaaaaaa", "</string></dict></plist>", kPackBytes);
    });
}
BENCHMARK(BM_PackOfOneLongString)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PackOfOneLongData(benchmark::State& state) {
    measure(state, "--probe=pack", [](const QString& f) {
        writeRepeated(f, kPlistHead + "<dict><key>format</key><data>", "QUFBQUFB", "</data></dict></plist>", kPackBytes);
    });
}
BENCHMARK(BM_PackOfOneLongData)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PackOfShortStrings(benchmark::State& state) {
    // 990,000 strings of about 100 bytes: under the value limit.
    measure(state, "--probe=pack", [](const QString& f) {
        writeRepeated(f, kPlistHead + "<array>", "<string>" + QByteArray(83, 'a') + "</string>", "</array></plist>", 990'000LL * 100);
    });
}
BENCHMARK(BM_PackOfShortStrings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// "--probe=<reading> <file>" reads the file once; a refusal is the expected outcome.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strncmp(argv[1], "--probe=", 8) == 0) {
        const std::string op = argv[1] + 8;
        const QString file = QString::fromLocal8Bit(argv[2]);
        try {
            if (op == "template") {
                benchmark::DoNotOptimize(qm::TemplateLibraryStore::decode(file, true));
            } else if (op == "pack") {
                benchmark::DoNotOptimize(qm::vantorpack::readValidatedPack(QUrl::fromLocalFile(file), {}));
            } else if (op == "bytes") {
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly)) return 3;
                benchmark::DoNotOptimize(f.readAll());
            } else {
                return 2;
            }
        } catch (...) {
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
