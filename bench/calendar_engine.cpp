// The church calendar engine over its built-in year: building the engine (integrity check,
// strict decode, every rule, every notation parsed again), a snapshot, and reference parsing.
// Beside them: the floor of a build (hashing and parsing the same bytes, which any build must
// do) and, as the peer of the parser, the sermon data's reference parsing (bench_bible_render
// BM_ParseReferences, about 315,000 references/s on this machine).
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCReferenceParser.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"

#include <benchmark/benchmark.h>
#include <QFile>

namespace {

QByteArray builtIn(const char* name) {
    QFile f(CCCalendarEngine::builtInResourceFolder() + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

const CCCalendarEngine& engine() {
    static const CCCalendarEngine e = CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
    return e;
}

QStringList notations() {
    QStringList out;
    for (const auto& day : CCCalendarData::decode(builtIn("calendar-2026.json")).days)
        for (const auto& bundle : day.bundles)
            for (const auto& slot : bundle.readings) out << slot.originalNotation;
    return out;
}

void BM_BuildEngineFromBuiltInYear(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone()));
    state.SetBytesProcessed(int64_t(state.iterations()) * builtIn("calendar-2026.json").size());
}
BENCHMARK(BM_BuildEngineFromBuiltInYear)->Unit(benchmark::kMillisecond);

void BM_Floor_HashAndParseTheSameBytes(benchmark::State& state) {
    const QByteArray bytes = builtIn("calendar-2026.json");
    for (auto _ : state) {
        benchmark::DoNotOptimize(qm::sha256Hex(bytes));
        benchmark::DoNotOptimize(qm::json::parse(bytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Floor_HashAndParseTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_SnapshotThroughTheYear(benchmark::State& state) {
    const auto& e = engine();
    const CCSettings settings(true, CCDisplayMode::all, {}, CCVerseMode::lectionary, CCReadingKind::gospel);
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), CCCalendarEngine::seoulTimeZone());
    int day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.snapshot(start.addDays(day), settings));
        day = (day + 1) % 365;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnapshotThroughTheYear)->Unit(benchmark::kMicrosecond);

void BM_ParseNotationsOfTheYear(benchmark::State& state) {
    const QStringList all = notations();
    int64_t parsed = 0;
    for (auto _ : state) {
        for (const QString& n : all) benchmark::DoNotOptimize(CCReferenceParser::parse(n));
        parsed += all.size();
    }
    state.SetItemsProcessed(parsed);
    state.counters["references_per_second"] = benchmark::Counter(double(parsed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseNotationsOfTheYear);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("floor of a build", "BM_Floor_HashAndParseTheSameBytes (hash + JSON parse of the year)");
    benchmark::AddCustomContext("peer of the parser",
                                "bench_bible_render BM_ParseReferences: about 315,000 references/s");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
