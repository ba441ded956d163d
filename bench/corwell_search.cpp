// The content search over the full-size synthetic collection: a rare token (3 pages), a
// token on nearly every page (80 results with their contexts), a five-token query, and
// resolving 80 results into quotations (what redrawing a result list costs). Each call is
// timed alone (p50 / p95 over the repetitions); beside each, the floor: one bare substring
// pass per token over the same normalised pages.
#include "corwell/CorwellQuotationSelection.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermonService.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"

#include <benchmark/benchmark.h>
#include <algorithm>

using namespace qm;

namespace {

const CorwellSermonService& service() {
    static const CorwellSermonService s(ResourceBundle("bench", {QStringLiteral(QM_BENCH_BUNDLE)}),
                                        std::make_shared<NoPackResources>());
    return s;
}

const QString kQueries[] = {QStringLiteral("절약"), QStringLiteral("문장"), QStringLiteral("합성 설교 쪽 번째 문장")};
const char* const kNames[] = {"rare", "common", "five_tokens"};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1) + 0.5)];
}

template <class B> B* percentiles(B* b) {
    return b->Iterations(1)
        ->Repetitions(60)
        ->ComputeStatistics("p50", [](const std::vector<double>& v) { return percentile(v, 0.50); })
        ->ComputeStatistics("p95", [](const std::vector<double>& v) { return percentile(v, 0.95); })
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

void BM_Search(benchmark::State& state) {
    const QString& query = kQueries[state.range(0)];
    size_t found = 0;
    for (auto _ : state) found = service().search(query, 80).size();
    state.SetLabel(kNames[state.range(0)]);
    state.counters["results"] = double(found);
}

// Floor: every token of the query looked for once in every normalised page.
void BM_SubstringPassFloor(benchmark::State& state) {
    const QStringList tokens = CorwellSermonService::normalized(kQueries[state.range(0)]).split(u' ');
    size_t pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (const auto& [number, list] : service().searchablePagesBySermon())
            for (const auto& p : list)
                for (const auto& t : tokens) pages += p.normalizedBody.contains(t) ? 1 : 0;
        benchmark::DoNotOptimize(pages);
    }
    state.SetLabel(kNames[state.range(0)]);
}

void BM_ResolveEightyResults(benchmark::State& state) {
    const auto results = service().search(kQueries[1], 80);
    size_t resolved = 0;
    for (auto _ : state) {
        resolved = 0;
        for (const auto& r : results)
            if (CorwellQuotationSelection::resolve(r, *service().sermon(r.sermonNumber), true, true)) ++resolved;
        benchmark::DoNotOptimize(resolved);
    }
    state.counters["resolved"] = double(resolved);
}

void registerAll() {
    service();   // loaded before any timing
    for (int q = 0; q < 3; ++q) {
        percentiles(benchmark::RegisterBenchmark("BM_Search", BM_Search)->Arg(q));
        percentiles(benchmark::RegisterBenchmark("BM_SubstringPassFloor", BM_SubstringPassFloor)->Arg(q));
    }
    percentiles(benchmark::RegisterBenchmark("BM_ResolveEightyResults", BM_ResolveEightyResults));
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
