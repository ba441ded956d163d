// Doctrine search over 5 editions x 5,000 synthetic units, beside its floor: one plain
// lower-cased QString::indexOf pass over the same texts of one edition. Also the corpus
// validator with one crosswalk per unit pair, beside decoding the same corpus file.
#include "DoctrineDisciplineCore/CorpusValidator.h"
#include "DoctrineDisciplineCore/DoctrineSearchEngine.h"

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

void BM_DoctrineSearch_NoHit(benchmark::State& state) { search(state, QStringLiteral("없는 말씀")); }
BENCHMARK(BM_DoctrineSearch_NoHit)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor: every text the search visits in the edition, lower-cased and scanned once.
void BM_Floor_LowerIndexOf_NoHit(benchmark::State& state) {
    const QString needle = QStringLiteral("없는 말씀");
    std::vector<const QString*> texts;
    for (const auto& u : corpus().units()) {
        if (!(u.editionID == edition())) continue;
        for (const auto& r : corpus().regulations())
            if (r.id == u.regulationID) { texts.push_back(&r.displayName); break; }
        for (const auto& h : u.hierarchy) texts.push_back(&h.displayTitle);
        for (const auto& b : u.blocks) {
            if (b.rawText) texts.push_back(&*b.rawText);
            if (b.table)
                for (const auto& row : b.table->rows)
                    for (const auto& c : row) texts.push_back(&c.rawText);
        }
    }
    qsizetype chars = 0;
    for (const QString* t : texts) chars += t->size();
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString* t : texts) found += t->toLower().indexOf(needle) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["texts"] = double(texts.size());
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_Floor_LowerIndexOf_NoHit)->Unit(benchmark::kMillisecond);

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
