// Planning an import of 1,000 folders into a library of 1,000 folders holding 50,000
// templates, and the confirmation's whole-library comparison, each alternately beside Qt's
// QJsonDocument::fromJson of that library's file bytes (what any reload of it costs).
#include "SideBySide.h"
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryStore.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace qm;

// Names count up from zero after the prefix while every id is a fresh UUID, so two calls with the
// same prefix give folders that match by name but never by id.
TemplateFolderList libraryOf(int folders, int templatesEach, const QString& prefix) {
    TemplateFolderList out;
    for (int f = 0; f < folders; ++f) {
        out.push_back({QUuid::createUuid(), prefix + QString::number(f), {}});
        for (int t = 0; t < templatesEach; ++t)
            out.back().templates.push_back({QUuid::createUuid(), QStringLiteral("템플릿 %1").arg(t), QStringLiteral("미리보기"), QStringLiteral("본문 텍스트"), {}, QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())});
    }
    return out;
}

const TemplateFolderList& current() {
    // Built on the first call and kept, so later callers get the same ids; 1000 folders of 50 make
    // the 50,000 templates.
    static const TemplateFolderList library = libraryOf(1000, 50, QStringLiteral("폴더 "));
    return library;
}

// Half the incoming names clash with the library.
const TemplateFolderList& incoming() {
    static const TemplateFolderList library = [] {
        // These 500 take the names "폴더 0" to "폴더 499", which current() also holds among its 0 to
        // 999; the next 500 use a prefix it lacks. At 5 templates each, 5,000 templates come in.
        TemplateFolderList out = libraryOf(500, 5, QStringLiteral("폴더 "));
        for (auto& f : libraryOf(500, 5, QStringLiteral("새 폴더 "))) out.push_back(std::move(f));
        return out;
    }();
    return library;
}

const QByteArray& libraryBytes() {
    // Encoded from current() itself, so the peer parses the very library that the plans and the
    // comparison work on.
    static const QByteArray bytes = TemplateLibraryStore::encodeLibrary(current());
    return bytes;
}

void besideReload(benchmark::State& state, const std::function<void()>& ours) {
    qm::bench::sideBySide(state, 9, "QJsonDocument_reload", ours,
                          [] { benchmark::DoNotOptimize(QJsonDocument::fromJson(libraryBytes())); });
}

void BM_plan_rename(benchmark::State& state) {
    besideReload(state, [] {
        benchmark::DoNotOptimize(TemplateImportPlanner::make(current(), incoming(), ImportConflictPolicy::rename));
    });
}

// Same inputs as the rename case, so the two differ only in the policy applied to clashing names.
void BM_plan_replace(benchmark::State& state) {
    besideReload(state, [] {
        benchmark::DoNotOptimize(TemplateImportPlanner::make(current(), incoming(), ImportConflictPolicy::replace));
    });
}

void BM_confirm_comparison(benchmark::State& state) {
    // Copied ahead of the measured lambda; the two sides are equal, so no mismatch can end the
    // comparison early.
    const TemplateFolderList base = current();
    besideReload(state, [&] { benchmark::DoNotOptimize(base == current()); });
}

}  // namespace

// A fixed count of one stops the benchmark library from choosing its own number of iterations.
BENCHMARK(BM_plan_rename)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_plan_replace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_confirm_comparison)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
