// Doctrine search over 3 editions x 5,000 synthetic units (the most whose corpus file stays
// within the reader's 2,000,000 values), beside its floor: one plain QString::indexOf pass
// over the same texts of one edition, lower-cased beforehand. Also the corpus validator with
// one crosswalk per unit pair and the corpus decode, beside QJsonDocument on the same file.
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/DoctrineSearchEngine.h"
#include "SideBySide.h"

#include <QJsonDocument>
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

// The same texts of the edition, lower-cased once (as the search keeps its normalised texts).
const std::vector<QString>& loweredTexts() {
    static const std::vector<QString> lowered = [] {
        std::vector<QString> out;
        for (const auto& u : corpus().units()) {
            if (!(u.editionID == edition())) continue;
            if (const Regulation* r = corpus().firstRegulation(u.regulationID)) out.push_back(r->displayName.toLower());
            for (const auto& h : u.hierarchy) out.push_back(h.displayTitle.toLower());
            for (const auto& b : u.blocks) {
                if (b.rawText) out.push_back(b.rawText->toLower());
                if (b.table)
                    for (const auto& row : b.table->rows)
                        for (const auto& c : row) out.push_back(c.rawText.toLower());
            }
        }
        return out;
    }();
    return lowered;
}

// A common word with a limit, beside the floor: a plain QString::indexOf scan of the lowered
// texts that stops when it has as many hits as the search returns.
void BM_DoctrineSearch_Common(benchmark::State& state) {
    const QString query = QStringLiteral("교회");
    const DoctrineSearchEngine engine(corpus());
    engine.search(query, edition(), 1);  // the edition's texts are prepared on the first search
    size_t hits = engine.search(query, edition(), state.range(0)).size();
    qm::bench::sideBySide(
        state, 41, "scan",
        [&] {
            const auto results = engine.search(query, edition(), state.range(0));
            hits = results.size();
            benchmark::DoNotOptimize(results.data());
        },
        [&] {
            size_t found = 0;
            for (const QString& t : loweredTexts()) {
                if (found == hits) break;
                found += t.indexOf(query) >= 0;
            }
            benchmark::DoNotOptimize(found);
        });
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_DoctrineSearch_Common)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// Beside the floor: the same lowered texts, each scanned with one QString::indexOf.
void BM_DoctrineSearch_NoHit_BesideScan(benchmark::State& state) {
    const QString needle = QStringLiteral("없는 말씀");
    const std::vector<QString>& lowered = loweredTexts();
    qsizetype chars = 0;
    for (const QString& t : lowered) chars += t.size();
    const DoctrineSearchEngine engine(corpus());
    engine.search(needle, edition(), 1);  // the edition's texts are prepared on the first search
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
    QStringList texts;  // the edition's paragraph texts, copied out before the timing
    for (const auto& u : corpus().units()) {
        if (!(u.editionID == edition())) continue;
        for (const auto& b : u.blocks)
            if (b.rawText) texts << *b.rawText;
    }
    qm::bench::sideBySide(
        state, 5, "lower_all",
        [&] { benchmark::DoNotOptimize(DoctrineSearchEngine(corpus()).search(needle, edition(), 1000000)); },
        [&] {
            qsizetype n = 0;
            for (const QString& t : texts) n += t.toLower().size();
            benchmark::DoNotOptimize(n);
        });
}
BENCHMARK(BM_DoctrineSearch_FirstSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// The validator beside Qt's QJsonDocument::fromJson of the same corpus file, alternately; and
// the corpus's own decode beside the same.
void BM_CorpusValidator(benchmark::State& state) {
    qm::bench::sideBySide(
        state, 5, "QJsonDocument", [] { benchmark::DoNotOptimize(CorpusValidator::issues(corpus())); },
        [] { benchmark::DoNotOptimize(QJsonDocument::fromJson(corpusBytes())); });
    state.counters["crosswalks"] = double(corpus().crosswalks().size());
    state.counters["units"] = double(corpus().units().size());
    if (!CorpusValidator::issues(corpus()).empty()) state.SkipWithError("the benchmark corpus is not sound");
}
BENCHMARK(BM_CorpusValidator)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DecodeCorpus(benchmark::State& state) {
    qm::bench::sideBySide(
        state, 5, "QJsonDocument", [] { benchmark::DoNotOptimize(DoctrineCorpus::decode(corpusBytes())); },
        [] { benchmark::DoNotOptimize(QJsonDocument::fromJson(corpusBytes())); });
    state.counters["file_MB"] = double(corpusBytes().size()) / 1e6;
}
BENCHMARK(BM_DecodeCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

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
