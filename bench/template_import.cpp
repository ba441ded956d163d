// Planning an import of 1,000 folders into a library of 1,000 folders holding 50,000
// templates, and the confirmation's whole-library comparison, beside decoding that library
// from its file bytes (the peer: what a reload of the same library costs).
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryStore.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace {

using namespace qm;

TemplateFolderList libraryOf(int folders, int templatesEach, const QString& prefix) {
    TemplateFolderList out;
    for (int f = 0; f < folders; ++f) {
        out.push_back({QUuid::createUuid(), prefix + QString::number(f), {}});
        for (int t = 0; t < templatesEach; ++t)
            out.back().templates.push_back({QUuid::createUuid(), QStringLiteral("템플릿 %1").arg(t),
                                            QStringLiteral("미리보기"), QStringLiteral("본문 텍스트"), {},
                                            QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())});
    }
    return out;
}

const TemplateFolderList& current() {
    static const TemplateFolderList library = libraryOf(1000, 50, QStringLiteral("폴더 "));
    return library;
}

// Half the incoming names clash with the library.
const TemplateFolderList& incoming() {
    static const TemplateFolderList library = [] {
        TemplateFolderList out = libraryOf(500, 5, QStringLiteral("폴더 "));
        for (auto& f : libraryOf(500, 5, QStringLiteral("새 폴더 "))) out.push_back(std::move(f));
        return out;
    }();
    return library;
}

void BM_plan_rename(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TemplateImportPlanner::make(current(), incoming(), ImportConflictPolicy::rename));
}

void BM_plan_replace(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TemplateImportPlanner::make(current(), incoming(), ImportConflictPolicy::replace));
}

void BM_confirm_comparison(benchmark::State& state) {
    const TemplateFolderList base = current();
    for (auto _ : state) benchmark::DoNotOptimize(base == current());
}

void BM_decode_peer(benchmark::State& state) {
    const QByteArray bytes = TemplateLibraryStore::encodeLibrary(current());
    for (auto _ : state) benchmark::DoNotOptimize(TemplateLibraryStore::decodeLibrary(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

}  // namespace

BENCHMARK(BM_plan_rename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plan_replace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_confirm_comparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decode_peer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
