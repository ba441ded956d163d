// The main road of a Bible insertion: typed references to book and selection, and whole
// passages rendered with verse numbers, over a full-size 개역개정 (31,102 verse records
// of about 60 characters, eleven merged places, quality catalogue). Parsing is timed beside
// the npm package bible-passage-reference-parser (Korean) under Node; rendering beside an
// independent join of the same verses from the translation file as Qt's QJsonDocument reads it.
#include "sermon-data/BibleReference.h"
#include "sermon-data/SermonDataService.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <map>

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

// The translation file as plain Qt values, read once with QJsonDocument: book name to its
// chapters in order, each a list of (verse number, text) in order. The floors join from this.
using PlainChapter = std::vector<std::pair<int, QString>>;
using PlainBook = std::map<int, PlainChapter>;

const std::map<QString, PlainBook>& plainBible() {
    static const std::map<QString, PlainBook> books = [] {
        QFile f(QStringLiteral(QM_BENCH_BUNDLE "/SermonData/Bible.json"));
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        std::map<QString, PlainBook> out;
        for (const QJsonValue book : QJsonDocument::fromJson(f.readAll()).object()[u"books"].toArray()) {
            const QJsonObject b = book.toObject();
            PlainBook& chapters = out[b[u"name"].toString()];
            const QJsonObject cs = b[u"chapters"].toObject();
            for (auto c = cs.begin(); c != cs.end(); ++c) {
                PlainChapter& verses = chapters[c.key().toInt()];
                const QJsonObject vs = c.value().toObject();
                for (auto v = vs.begin(); v != vs.end(); ++v) verses.emplace_back(v.key().toInt(), v.value().toString());
                std::sort(verses.begin(), verses.end());
            }
        }
        if (out.empty()) std::abort();
        return out;
    }();
    return books;
}

// Appends verses [first, last] of one chapter, each as "N절 text", space-separated, growing
// the string at most once (geometrically) and writing the number's digits in place.
void joinVerses(QString& out, const PlainChapter& verses, int first, int last) {
    qsizetype length = out.size();
    for (const auto& [number, text] : verses)
        if (number >= first && number <= last) length += text.size() + 16;
    if (out.capacity() < length) out.reserve(std::max(length, 2 * out.capacity()));
    for (const auto& [number, text] : verses) {
        if (number < first || number > last) continue;
        if (!out.isEmpty()) out += u' ';
        char16_t digits[12];
        int at = 12;
        for (int n = number; n > 0 || at == 12; n /= 10) digits[--at] = char16_t(u'0' + n % 10);
        out.append(QStringView(digits + at, 12 - at));
        out.append(u"절 ");
        out.append(text);
    }
}

const QStringList& mixedReferences() {
    static const QStringList refs{
        "요 3:16",
        "창세기 11장 1-2절",
        "시 23",
        "요일 1:9",
        "고린도전서 13:4-7",
        "롬 8:28",
        "마태복음 5장 3절부터 12절",
        "Gen 1:1",
        "빌 4:13",
        "이사야 40:31",
        "시편 119:105",
        "잠 3:5~6",
        "요한계시록 21장 1-4절",
        "히 11:1",
        "출 20:1-17",
        "행 2:1-4",
        "갈 5:22-23",
        "에베소서 2장 8-9절",
        "눅 15:11-32",
        "요한1서 4장 7-8절",
        "창 1장~2장",
        "엡 6:10-18",
        "사 53",
        "딤후 3:16-17",
    };
    return refs;
}

// The npm package bible-passage-reference-parser under Node, installed by npm into
// QM_BENCH_REFERENCE_PEER (bench/reference-parser-peer pins it); empty when it runs.
class ReferenceParserPeer {
public:
    QString unavailableReason;
    int recognised = 0;

    explicit ReferenceParserPeer(const QStringList& references) {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        const QString folder = QStringLiteral(QM_BENCH_REFERENCE_PEER);
        if (node.isEmpty()) {
            unavailableReason = QStringLiteral("Node is not installed: the reference parser's peer cannot run");
            return;
        }
        if (!QFileInfo::exists(folder + QStringLiteral("/node_modules/bible-passage-reference-parser/package.json"))) {
            unavailableReason = QStringLiteral("the peer is not installed: (cd %1 && npm ci --ignore-scripts)").arg(folder);
            return;
        }
        m_node.start(node, {QStringLiteral(QM_BENCH_REFERENCE_PEER_SCRIPT), folder});
        QJsonArray list;
        for (const QString& r : references) list.append(r);
        m_node.write(QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n');
        const QByteArray ready = readLine();
        if (!ready.startsWith("ready ")) {
            unavailableReason = QStringLiteral("the peer did not start: ") + QString::fromUtf8(m_node.readAllStandardError());
            return;
        }
        recognised = ready.mid(6).trimmed().toInt();
    }
    ~ReferenceParserPeer() {
        m_node.closeWriteChannel();
        if (!m_node.waitForFinished(10000)) m_node.kill();
    }
    // Milliseconds Node took for `passes` passes over every reference, timed inside Node.
    double run(int passes) {
        m_node.write(QByteArray::number(passes) + '\n');
        return readLine().trimmed().toDouble();
    }

private:
    QByteArray readLine() {
        while (!m_node.canReadLine())
            if (!m_node.waitForReadyRead(60000)) return {};
        return m_node.readLine();
    }
    QProcess m_node;
};

// Ours and the peer alternately, each timed in its own process over the same passes.
void BM_ParseReferences_BesideNpmParser(benchmark::State& state) {
    const auto index = service()->bibleIndex(BibleTranslation::revisedKorean);
    const QString name = rawValue(BibleTranslation::revisedKorean);
    const QStringList& refs = mixedReferences();
    ReferenceParserPeer peer(refs);
    if (!peer.unavailableReason.isEmpty()) return state.SkipWithError(peer.unavailableReason.toStdString().c_str());
    constexpr int kPasses = 5;
    int parsed = 0;
    const auto parseAll = [&] {
        parsed = 0;
        for (int p = 0; p < kPasses; ++p)
            for (const QString& r : refs) {
                try {
                    benchmark::DoNotOptimize(splitBibleReference(*index, r, name));
                    ++parsed;
                } catch (const SermonLookupError&) {
                    // "Gen" is not a 개역개정 name: the not-found path is part of the mix.
                }
            }
    };
    parseAll();  // both warmed up before timing (Node compiles as it goes)
    peer.run(kPasses);
    qm::bench::Samples ours, npm;
    for (auto _ : state) {
        for (int r = 0; r < 15; ++r) {
            const auto runOurs = [&] { ours.add(qm::bench::timeMs(parseAll)); };
            const auto runPeer = [&] { npm.add(peer.run(kPasses)); };
            qm::bench::inRoundOrder(r, runOurs, runPeer);
        }
    }
    qm::bench::report(state, ours, npm, "npm_bcv_parser");
    state.counters["references_per_sample"] = double(refs.size() * kPasses);
    state.counters["found"] = double(parsed / kPasses);
    state.counters["npm_bcv_parser_found"] = double(peer.recognised);
}
BENCHMARK(BM_ParseReferences_BesideNpmParser)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every reference rendered, beside the floor: the same verses (as our parser found them,
// before timing) joined from the plain translation with "N절 " labels.
void BM_RenderMixedReferences(benchmark::State& state) {
    auto svc = service();
    const auto index = svc->bibleIndex(BibleTranslation::revisedKorean);
    const QStringList& refs = mixedReferences();
    struct Place {
        const PlainBook* book;
        BibleSelection selection;
    };
    std::vector<Place> places;
    for (const QString& r : refs) {
        try {
            const auto split = splitBibleReference(*index, r, rawValue(BibleTranslation::revisedKorean));
            places.push_back({&plainBible().at(index->library.books[split.book].name), split.selection});
        } catch (const SermonLookupError&) {
        }
    }
    qm::bench::sideBySide(
        state, 21, "joined",
        [&] {
            for (const QString& r : refs) {
                try {
                    benchmark::DoNotOptimize(svc->renderedBibleText(r, BibleTranslation::revisedKorean,
                                                                    BibleReferenceDisplayStyle::full, true,
                                                                    BibleBodyLayout::paragraphs, false,
                                                                    BibleContinuousVerseNumberStyle::verseSuffix));
                } catch (const SermonLookupError&) {
                }
            }
        },
        [&] {
            for (const Place& p : places) {
                QString joined;
                const BibleSelection& s = p.selection;
                if (s.kind == BibleSelection::Kind::verses) {
                    if (const auto c = p.book->find(int(s.chapter)); c != p.book->end())
                        joinVerses(joined, c->second, int(s.startVerse), int(s.endVerse));
                } else {
                    for (auto c = p.book->lower_bound(int(s.startChapter)); c != p.book->end() && c->first <= s.endChapter; ++c)
                        joinVerses(joined, c->second, 1, INT_MAX);
                }
                benchmark::DoNotOptimize(joined);
            }
        });
    state.counters["references"] = double(refs.size());
    state.counters["floor_references"] = double(places.size());
}
BENCHMARK(BM_RenderMixedReferences)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ours beside the floor: the same verses of 시편 1–150 joined from the plain translation
// with "N절 " labels.
void BM_RenderPsalmsContinuousWithNumbers(benchmark::State& state) {
    auto svc = service();
    const PlainBook& psalms = plainBible().at(QStringLiteral("시편"));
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
            for (const auto& [number, verses] : psalms) joinVerses(joined, verses, 1, INT_MAX);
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
