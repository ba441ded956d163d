// The content search over the full-size synthetic collection: a rare token (3 pages), a
// token on nearly every page (80 results with their contexts), a five-token query, and
// resolving 80 results into quotations (what redrawing a result list costs). Each call is
// timed alone, 41 times (median = p50), alternately with its floor: a plain QString scan of
// the same normalised pages that collects the same hits and cuts as many plain snippets as
// the search returns.
#include "SideBySide.h"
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

// The same normalised pages in a plain list, copied out once before any timing.
const std::vector<QString>& plainPages() {
    static const std::vector<QString> pages = [] {
        std::vector<QString> out;
        for (const auto& [number, list] : service().searchablePagesBySermon())
            for (const auto& p : list) out.push_back(p.normalizedBody);
        return out;
    }();
    return pages;
}

// The floor: a plain QString scan of the same normalised pages for every token, keeping each
// page that holds them all with where the first token is, then a plain 240-unit cut around
// that place for as many pages as the search returns.
size_t plainScan(const QStringList& tokens, size_t returned) {
    std::vector<std::pair<const QString*, qsizetype>> hits;
    for (const QString& page : plainPages()) {
        const qsizetype at = page.indexOf(tokens.front());
        if (at < 0) continue;
        bool all = true;
        for (qsizetype t = 1; t < tokens.size() && all; ++t) all = page.contains(tokens[t]);
        if (all) hits.push_back({&page, at});
    }
    size_t units = 0;
    for (size_t i = 0; i < std::min(returned, hits.size()); ++i)
        units += size_t(hits[i].first->mid(std::max<qsizetype>(0, hits[i].second - 70), 240).size());
    benchmark::DoNotOptimize(units);
    return hits.size();
}

void BM_Search(benchmark::State& state) {
    const QString& query = kQueries[state.range(0)];
    const QStringList tokens = CorwellSermonService::normalized(query).split(u' ');
    size_t found = service().search(query, 80).size(), scanned = 0;
    qm::bench::sideBySide(
        state, 41, "plain_scan", [&] { found = service().search(query, 80).size(); },
        [&] { scanned = plainScan(tokens, found); });
    state.SetLabel(kNames[state.range(0)]);
    state.counters["results"] = double(found);
    state.counters["pages_with_every_token"] = double(scanned);
}

// Resolving 80 results into quotations, beside a plain copy of each result's page text.
void BM_ResolveEightyResults(benchmark::State& state) {
    const auto results = service().search(kQueries[1], 80);
    std::vector<QString> pageTexts;  // copied out before the timing
    for (const auto& r : results) pageTexts.push_back(service().sermon(r.sermonNumber)->page(r.page)->text);
    size_t resolved = 0;
    qm::bench::sideBySide(
        state, 41, "page_copy",
        [&] {
            resolved = 0;
            for (const auto& r : results)
                if (CorwellQuotationSelection::resolve(r, *service().sermon(r.sermonNumber), true, true)) ++resolved;
            benchmark::DoNotOptimize(resolved);
        },
        [&] {
            for (const QString& text : pageTexts) {
                QString copy = text;
                copy.detach();
                benchmark::DoNotOptimize(copy);
            }
        });
    state.counters["resolved"] = double(resolved);
}

void registerAll() {
    plainPages();  // loaded before any timing
    for (int q = 0; q < 3; ++q)
        benchmark::RegisterBenchmark("BM_Search", BM_Search)->Arg(q)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ResolveEightyResults", BM_ResolveEightyResults)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
