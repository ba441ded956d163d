// Template library save and load at 1, 16, 64 and 128 MiB (the last just under the save
// limit), each alternately beside Qt's QJsonDocument doing the same with the same bytes.
// Peak memory is measured per case, each in a child process of its own.
#include "SideBySide.h"
#include "templates/TemplateLibraryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using namespace qm;

// Folders of 50 templates of about 32 KiB of text each, up to the given encoded size.
TemplateFolderList libraryOf(int64_t bytes) {
    const QString text = QStringLiteral("주일 예배 광고와 기도 제목입니다. / ").repeated(1000);
    const auto one = [&](int64_t i) {
        return SavedTemplate{QUuid::createUuid(), QStringLiteral("템플릿 %1").arg(i, 6, 10, QLatin1Char('0')), text, text, {}, QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())};
    };
    // Measured: two templates minus one gives the size one more adds.
    const TemplateFolder probe{QUuid::createUuid(), QStringLiteral("폴더 000000"), {one(0)}};
    TemplateFolder probeTwo = probe;
    probeTwo.templates.push_back(one(1));
    const int64_t perTemplate = TemplateLibraryStore::encodeLibrary({probeTwo}).size() -
                                TemplateLibraryStore::encodeLibrary({probe}).size();
    const int64_t count = std::max<int64_t>(1, bytes / (perTemplate + 4));
    TemplateFolderList folders;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 50 == 0)
            folders.push_back({QUuid::createUuid(), QStringLiteral("폴더 %1").arg(i / 50, 6, 10, QLatin1Char('0')), {}});
        folders.back().templates.push_back(one(i));
    }
    return folders;
}

int64_t targetBytes(const benchmark::State& state) {
    const int64_t mib = state.range(0);
    return mib == 128 ? TemplateLibraryStore::maximumSaveBytes - (2 << 20) : mib << 20;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

// Save beside Qt's own: the same library as a QJsonDocument written compact through a
// QSaveFile (which syncs before its rename). Peak memory per case, each in a child of its own:
// the library built, and the library built and saved.
void BM_save(benchmark::State& state) {
    malloc_trim(0);
    state.counters["library_only_peak_RSS_MB"] =
        qm::bench::peakRssInChild([&] { benchmark::DoNotOptimize(libraryOf(targetBytes(state))); });
    state.counters["peak_RSS_MB"] = qm::bench::peakRssInChild([&] {
        QTemporaryDir dir;
        const TemplateFolderList folders = libraryOf(targetBytes(state));
        TemplateLibraryStore store(dir.path());
        store.loadAndMigrate();
        benchmark::DoNotOptimize(store.save(folders));
    });
    state.counters["child_base_RSS_MB"] = qm::bench::peakRssInChild([] {});
    const TemplateFolderList folders = libraryOf(targetBytes(state));
    const QJsonDocument document = QJsonDocument::fromJson(TemplateLibraryStore::encodeLibrary(folders));
    QTemporaryDir dir;
    TemplateLibraryStore store(dir.path());
    store.loadAndMigrate();
    const QString peerPath = dir.path() + QStringLiteral("/peer.json");
    qm::bench::sideBySide(
        state, 3, "QJsonDocument", [&] { benchmark::DoNotOptimize(store.save(folders)); },
        [&] {
            QSaveFile f(peerPath);
            if (!f.open(QIODevice::WriteOnly) || f.write(document.toJson(QJsonDocument::Compact)) < 0 || !f.commit())
                std::abort();
        });
    state.counters["file_MiB"] = double(TemplateLibraryStore::encodeLibrary(folders).size()) / (1 << 20);
}

// Load beside reading the same file and parsing it with QJsonDocument::fromJson. The file is
// written by a child, so this process never holds the library; peak memory per case in a child.
void BM_load(benchmark::State& state) {
    malloc_trim(0);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/TemplateLibrary.json");
    qm::bench::peakRssInChild([&] { TemplateLibraryStore(dir.path()).save(libraryOf(targetBytes(state))); });
    if (!QFileInfo::exists(path)) return state.SkipWithError("the library was not written");
    state.counters["peak_RSS_MB"] =
        qm::bench::peakRssInChild([&] { benchmark::DoNotOptimize(TemplateLibraryStore(dir.path()).loadAndMigrate()); });
    state.counters["QJsonDocument_peak_RSS_MB"] =
        qm::bench::peakRssInChild([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(fileBytes(path))); });
    state.counters["child_base_RSS_MB"] = qm::bench::peakRssInChild([] {});
    qm::bench::sideBySide(
        state, 3, "QJsonDocument", [&] { benchmark::DoNotOptimize(TemplateLibraryStore(dir.path()).loadAndMigrate()); },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(fileBytes(path))); });
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_save)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_load)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
