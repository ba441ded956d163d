// Doctrine search over 5 editions x 5,000 synthetic units, beside its floor: one plain
// QString::indexOf pass over the same texts of one edition, lower-cased beforehand. Also the corpus
// validator with one crosswalk per unit pair, beside decoding the same corpus file.
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/DoctrineSearchEngine.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <QFile>

using namespace doctrine;

namespace {

const QByteArray& corpusBytes() {
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(QM_BENCH_DOCTRINE_CORPUS));
        if (!f.open(QIODevice::ReadOnly)) qFatal("missing benchmark corpus");
        return f.readAll();
    }();
    return bytes;
}

const DoctrineCorpus& corpus() {
    static const DoctrineCorpus c = DoctrineCorpus::decode(corpusBytes());
    return c;
}

// The edition searched: the last one, so every earlier unit is skipped on the way.
const EditionID& edition() {
    static const EditionID id = corpus().editions().back().id;
    return id;
}

void search(benchmark::State& state, const QString& query) {
    const DoctrineSearchEngine engine(corpus());
    size_t hits = 0;
    for (auto _ : state) {
        const auto results = engine.search(query, edition(), state.range(0));
        hits = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = double(hits);
}

void BM_DoctrineSearch_Common(benchmark::State& state) { search(state, QStringLiteral("교회")); }
BENCHMARK(BM_DoctrineSearch_Common)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Beside the floor: the same texts of the edition, lower-cased once before timing (as the
// search keeps its normalised texts), each scanned with one QString::indexOf.
void BM_DoctrineSearch_NoHit_BesideScan(benchmark::State& state) {
    const QString needle = QStringLiteral("없는 말씀");
    std::vector<QString> lowered;
    for (const auto& u : corpus().units()) {
        if (!(u.editionID == edition())) continue;
        if (const Regulation* r = corpus().firstRegulation(u.regulationID)) lowered.push_back(r->displayName.toLower());
        for (const auto& h : u.hierarchy) lowered.push_back(h.displayTitle.toLower());
        for (const auto& b : u.blocks) {
            if (b.rawText) lowered.push_back(b.rawText->toLower());
            if (b.table)
                for (const auto& row : b.table->rows)
                    for (const auto& c : row) lowered.push_back(c.rawText.toLower());
        }
    }
    qsizetype chars = 0;
    for (const QString& t : lowered) chars += t.size();
    const DoctrineSearchEngine engine(corpus());
    engine.search(needle, edition(), 1);   // the edition's texts are prepared on the first search
    size_t hits = 0;
    qm::bench::sideBySide(
        state, 41, "scan",
        [&] {
            const auto results = engine.search(needle, edition(), 1000000);
            hits = results.size();
            benchmark::DoNotOptimize(results.data());
        },
        [&] {
            qsizetype found = 0;
            for (const QString& t : lowered) found += t.indexOf(needle) >= 0;
            benchmark::DoNotOptimize(found);
        });
    state.counters["hits"] = double(hits);
    state.counters["texts"] = double(lowered.size());
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_DoctrineSearch_NoHit_BesideScan)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first search of an edition, which prepares its texts, beside lower-casing them all.
void BM_DoctrineSearch_FirstSearch(benchmark::State& state) {
    const QString needle = QStringLiteral("없는 말씀");
    qm::bench::sideBySide(
        state, 5, "lower_all",
        [&] { benchmark::DoNotOptimize(DoctrineSearchEngine(corpus()).search(needle, edition(), 1000000)); },
        [&] {
            qsizetype n = 0;
            for (const auto& u : corpus().units()) {
                if (!(u.editionID == edition())) continue;
                for (const auto& b : u.blocks)
                    if (b.rawText) n += b.rawText->toLower().size();
            }
            benchmark::DoNotOptimize(n);
        });
}
BENCHMARK(BM_DoctrineSearch_FirstSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CorpusValidator(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CorpusValidator::issues(corpus()));
    state.counters["crosswalks"] = double(corpus().crosswalks().size());
    state.counters["units"] = double(corpus().units().size());
    if (!CorpusValidator::issues(corpus()).empty()) state.SkipWithError("the benchmark corpus is not sound");
}
BENCHMARK(BM_CorpusValidator)->Unit(benchmark::kMillisecond);

// Its peer: decoding the same corpus file (parse plus strict typed decode).
void BM_Peer_DecodeCorpus(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DoctrineCorpus::decode(corpusBytes()));
    state.SetBytesProcessed(int64_t(state.iterations()) * corpusBytes().size());
}
BENCHMARK(BM_Peer_DecodeCorpus)->Unit(benchmark::kMillisecond);

}  // namespace

// The corpus is decoded and the Unicode tables are loaded before anything is timed.
int main(int argc, char** argv) {
    DoctrineSearchEngine(corpus()).search(QStringLiteral("교회"), edition(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
