// Loading the official doctrine text: a cold load of a 3 MB generated file (read, strict
// decode, acceptance, twelve parts, headings and excerpts), beside its floor, alternately:
// reading the same file and parsing it with Qt's QJsonDocument::fromJson, nothing else; and a
// reload served from the run-wide cache, beside a locked QHash lookup.
#include "SideBySide.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "sermon-data/PackResourceLookup.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace qm;

namespace {

const QString folder = QStringLiteral(QM_BENCH_OFFICIAL_DOCTRINE);

ScrivelOfficialDoctrineLibrary::Environment environment() { return {std::make_shared<NoPackResources>(), {}}; }

QJsonDocument parsedByQt() {
    QFile f(folder + QStringLiteral("/Doctrine/official-doctrine-2025.json"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing benchmark text");
    return QJsonDocument::fromJson(f.readAll());
}

void BM_OfficialDoctrine_ColdLoad(benchmark::State& state) {
    int run = 0;
    size_t headings = 0;
    qm::bench::sideBySide(
        state, 8, "QJsonDocument",
        [&] {
            // A bundle identity of its own per load, so the cache is cold every time.
            ScrivelOfficialDoctrineLibrary library(ResourceBundle(QStringLiteral("cold-%1").arg(run++), {folder}),
                                                   std::nullopt, environment());
            if (library.sections().size() != 12) state.SkipWithError("the generated text was not accepted");
            headings = 0;
            for (const auto& s : library.sections()) headings += s.headings.size();
        },
        [] { benchmark::DoNotOptimize(parsedByQt()); });
    state.counters["headings"] = double(headings);
}
BENCHMARK(BM_OfficialDoctrine_ColdLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

// A thousand reloads served from the cache, beside a thousand lookups of a locked QHash that
// hands out a shared pointer.
void BM_OfficialDoctrine_CachedReload(benchmark::State& state) {
    ScrivelOfficialDoctrineLibrary library(ResourceBundle(QStringLiteral("warm"), {folder}), std::nullopt, environment());
    QMutex mutex;
    QHash<QString, std::shared_ptr<const QJsonDocument>> plain{
        {QStringLiteral("warm"), std::make_shared<const QJsonDocument>(parsedByQt())}};
    qm::bench::sideBySide(
        state, 15, "locked_QHash",
        [&] {
            for (int i = 0; i < 1000; ++i) library.reload();
        },
        [&] {
            for (int i = 0; i < 1000; ++i) {
                QMutexLocker lock(&mutex);
                benchmark::DoNotOptimize(plain.value(QStringLiteral("warm")));
            }
        });
    state.counters["reloads_per_sample"] = 1000;
}
BENCHMARK(BM_OfficialDoctrine_CachedReload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
