// The church calendar engine over its built-in year: building the engine (integrity check,
// strict decode, every rule, every notation parsed again), a snapshot, and reference parsing,
// each measured alternately in one run beside a floor that is not this program's code.
#include "SideBySide.h"
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCReferenceParser.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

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

// Building beside what any build must do with the same bytes, alternately: their SHA-256
// (QCryptographicHash) and Qt's JSON parse (QJsonDocument::fromJson).
void BM_BuildEngineFromBuiltInYear(benchmark::State& state) {
    const QByteArray bytes = builtIn("calendar-2026.json");
    qm::bench::sideBySide(
        state, 15, "hash_and_QJsonDocument",
        [] { benchmark::DoNotOptimize(CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone())); },
        [&] {
            benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
            benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
        });
    state.counters["file_KB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_BuildEngineFromBuiltInYear)->Iterations(1)->Unit(benchmark::kMillisecond);

// A snapshot for each day of the year, beside the one step any snapshot takes: the moment
// turned into the calendar day of the engine's time zone (QDateTime).
void BM_SnapshotThroughTheYear(benchmark::State& state) {
    const auto& e = engine();
    const CCSettings settings(true, CCDisplayMode::all, {}, CCVerseMode::lectionary, CCReadingKind::gospel);
    const QTimeZone zone = CCCalendarEngine::seoulTimeZone();
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), zone);
    qm::bench::sideBySide(
        state, 15, "local_day",
        [&] {
            for (int day = 0; day < 365; ++day) benchmark::DoNotOptimize(e.snapshot(start.addDays(day), settings));
        },
        [&] {
            for (int day = 0; day < 365; ++day) benchmark::DoNotOptimize(start.addDays(day).toTimeZone(zone).date());
        });
    state.counters["days"] = 365;
}
BENCHMARK(BM_SnapshotThroughTheYear)->Iterations(1)->Unit(benchmark::kMillisecond);

// The year's notations parsed, beside a plain regular-expression split of the same texts
// (the alternatives at " 혹은 ", then book, chapter, verses and ranges as numbers), which
// checks nothing and finds no book: a floor, not a parser.
void BM_ParseNotationsOfTheYear(benchmark::State& state) {
    const QStringList all = notations();
    const QString orWord = QStringLiteral(" 혹은 ");
    static const QRegularExpression range(QStringLiteral(R"((\D*?)\s*(\d+)(?::(\d+)[a-z]?)?(?:-(\d+)(?::(\d+))?[a-z]?)?)"));
    int64_t numbers = 0;
    qm::bench::sideBySide(
        state, 15, "regex_split",
        [&] {
            for (const QString& n : all) benchmark::DoNotOptimize(CCReferenceParser::parse(n));
        },
        [&] {
            for (const QString& n : all)
                for (const QString& part : n.split(orWord))
                    for (auto it = range.globalMatch(part); it.hasNext();) {
                        const auto m = it.next();
                        for (int g = 2; g <= 5; ++g) numbers += m.capturedView(g).toInt();
                    }
            benchmark::DoNotOptimize(numbers);
        });
    state.counters["notations"] = double(all.size());
}
BENCHMARK(BM_ParseNotationsOfTheYear)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
