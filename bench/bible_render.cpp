// The main road of a Bible insertion: typed references to book and selection, and whole
// passages rendered with verse numbers, over a full-size 개역개정 (31,102 verse records
// of about 60 characters, eleven merged places, quality catalogue).
#include "sermon-data/BibleReference.h"
#include "sermon-data/SermonDataService.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QFile>

using namespace qm;

namespace {

QString digestOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

std::shared_ptr<SermonDataService> service() {
    static const auto s = [] {
        const QString root = QStringLiteral(QM_BENCH_BUNDLE);
        auto svc = std::make_shared<SermonDataService>(ResourceBundle(QStringLiteral("bench"), {root}),
                                                       std::make_shared<NoPackResources>());
        svc->setMergedRangeDigests({digestOf(root + "/SermonData/BIBLE_MERGED_RANGE_EVIDENCE.json"),
                                    digestOf(root + "/SermonData/Bible.json")});
        if (!svc->bibleIndex(BibleTranslation::revisedKorean)->mergedRanges) std::abort();
        return svc;
    }();
    return s;
}

const QStringList& mixedReferences() {
    static const QStringList refs{
        "요 3:16", "창세기 11장 1-2절", "시 23", "요일 1:9", "고린도전서 13:4-7", "롬 8:28",
        "마태복음 5장 3절부터 12절", "Gen 1:1", "빌 4:13", "이사야 40:31", "시편 119:105", "잠 3:5~6",
        "요한계시록 21장 1-4절", "히 11:1", "출 20:1-17", "행 2:1-4", "갈 5:22-23", "에베소서 2장 8-9절",
        "눅 15:11-32", "요한1서 4장 7-8절", "창 1장~2장", "엡 6:10-18", "사 53", "딤후 3:16-17",
    };
    return refs;
}

void BM_ParseReferences(benchmark::State& state) {
    const auto index = service()->bibleIndex(BibleTranslation::revisedKorean);
    const QString name = rawValue(BibleTranslation::revisedKorean);
    const QStringList& refs = mixedReferences();
    int64_t parsed = 0;
    for (auto _ : state) {
        for (const QString& r : refs) {
            try {
                benchmark::DoNotOptimize(splitBibleReference(*index, r, name));
            } catch (const SermonLookupError&) {
                // "Gen" is not a 개역개정 name: the not-found path is part of the mix.
            }
        }
        parsed += refs.size();
    }
    state.SetItemsProcessed(parsed);
    state.counters["references_per_second"] = benchmark::Counter(double(parsed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseReferences);

void BM_RenderMixedReferences(benchmark::State& state) {
    auto svc = service();
    const QStringList& refs = mixedReferences();
    int64_t rendered = 0;
    for (auto _ : state) {
        for (const QString& r : refs) {
            try {
                benchmark::DoNotOptimize(svc->renderedBibleText(r, BibleTranslation::revisedKorean,
                                                                BibleReferenceDisplayStyle::full, true,
                                                                BibleBodyLayout::paragraphs, false,
                                                                BibleContinuousVerseNumberStyle::verseSuffix));
            } catch (const SermonLookupError&) {
            }
        }
        rendered += refs.size();
    }
    state.counters["references_per_second"] = benchmark::Counter(double(rendered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMixedReferences);

// Ours beside the floor: the same verses of 시편 1–150 joined with "N절 " labels.
void BM_RenderPsalmsContinuousWithNumbers(benchmark::State& state) {
    auto svc = service();
    const auto index = svc->bibleIndex(BibleTranslation::revisedKorean);
    const BibleBook* psalms = nullptr;
    for (const auto& b : index->library.books)
        if (b.name == QStringLiteral("시편")) psalms = &b;
    if (!psalms) std::abort();
    qsizetype length = 0, floorLength = 0;
    size_t ranges = 0;
    bench::sideBySide(
        state, 40, "joined",
        [&] {
            const auto r = svc->renderedBibleText(QStringLiteral("시편 1-150"), BibleTranslation::revisedKorean,
                                                  BibleReferenceDisplayStyle::full, true, BibleBodyLayout::continuous,
                                                  true, BibleContinuousVerseNumberStyle::verseSuffix);
            length = r.text.size();
            ranges = r.verseNumberRanges.size();
            benchmark::DoNotOptimize(r);
        },
        [&] {
            QString joined;
            for (const auto& c : psalms->chapters)
                for (const auto& v : psalms->versesOf(c)) {
                    if (!joined.isEmpty()) joined += u' ';
                    joined += QString::number(v.number) + QStringLiteral("절 ");
                    joined += psalms->verseText(v);
                }
            floorLength = joined.size();
            benchmark::DoNotOptimize(joined);
        });
    state.counters["utf16_units"] = double(length);
    state.counters["floor_utf16_units"] = double(floorLength);
    state.counters["verse_numbers"] = double(ranges);
}
BENCHMARK(BM_RenderPsalmsContinuousWithNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
