// The meaning search's local work over the full-size synthetic collection: building the
// sentence index (sentences, time, memory) beside ICU's bare sentence split of every full
// text (floor), and scoring candidates for a typical term list beside one bare substring
// pass per term over the folded sentences (floor); each pair alternately in one run.
#include "SideBySide.h"
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonService.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>

using namespace qm;

namespace {

const CorwellSermonService& service() {
    static const CorwellSermonService s(ResourceBundle("bench", {QStringLiteral(QM_BENCH_BUNDLE)}),
                                        std::make_shared<NoPackResources>());
    return s;
}

const std::vector<CorwellMeaningSearch::IndexedSermon>& builtIndex() {
    static const auto index = CorwellMeaningSearch::index(service().library().sermons);
    return index;
}

// What the model typically answers for "돈에 관해 재물을 아끼라는 설교 본문".
QStringList typicalTerms() {
    return CorwellMeaningSearch::retrievalTerms(
        QStringLiteral("돈에 관해 재물을 아끼라는 설교 본문"),
        {"절약", "아끼", "낭비", "절제", "재물 사용", "청지기의 책임", "검소한 생활", "은혜"});
}

// ICU's own sentence breaks (root locale) over one text, counted.
size_t icuSentenceCount(icu::BreakIterator& breaks, const QString& text) {
    const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    breaks.setText(alias);
    size_t n = 0;
    for (int32_t at = breaks.next(); at != icu::BreakIterator::DONE; at = breaks.next()) ++n;
    return n;
}

// The index built, beside its floor alternately: ICU's sentence breaks over every full text,
// nothing kept.
void BM_IndexBuild(benchmark::State& state) {
    QStringList texts;  // copied out before the timing
    for (const auto& s : service().library().sermons) texts << s.fullText;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return state.SkipWithError("no ICU sentence breaks");
    size_t sentences = 0, ranges = 0;
    qm::bench::sideBySide(
        state, 5, "sentence_split",
        [&] {
            const auto index = CorwellMeaningSearch::index(service().library().sermons);
            sentences = 0;
            for (const auto& s : index) sentences += s.sentenceCount();
            benchmark::DoNotOptimize(sentences);
        },
        [&] {
            ranges = 0;
            for (const QString& t : texts) ranges += icuSentenceCount(*breaks, t);
            benchmark::DoNotOptimize(ranges);
        });
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const auto held = CorwellMeaningSearch::index(service().library().sermons);
    state.counters["held_MB"] = double(mallinfo2().uordblks - before) / 1e6;
    state.counters["sentences"] = double(sentences);
    state.counters["ranges"] = double(ranges);
}
BENCHMARK(BM_IndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// Scoring beside its floor alternately: every occurrence of each term in every sermon's
// folded sentences, counted by QString::count.
void BM_CandidateScoring(benchmark::State& state) {
    const QStringList terms = typicalTerms();
    QStringList folded;  // copied out before the timing
    for (const auto& s : builtIndex()) folded << s.foldedText;
    size_t found = 0;
    qm::bench::sideBySide(
        state, 15, "term_count",
        [&] {
            found = CorwellMeaningSearch::candidates(builtIndex(), terms, 24).size();
            benchmark::DoNotOptimize(found);
        },
        [&] {
            size_t hits = 0;
            for (const QString& text : folded)
                for (const auto& t : terms) hits += size_t(text.count(t));
            benchmark::DoNotOptimize(hits);
        });
    state.counters["terms"] = double(terms.size());
    state.counters["candidates"] = double(found);
}
BENCHMARK(BM_CandidateScoring)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
