// Strict JSON reading and writing on a generated ~10 MB Bible-like document (books ->
// chapters -> verses with Korean text), and on a translation file of the real shape
// (compact, one long string per verse), each alternately beside QJsonDocument doing the
// same with the same bytes.
#include "SideBySide.h"
#include "foundation/Json.h"
#include "sermon-data/BibleLibrary.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

using namespace qm::json;

namespace {

// The seed is taken by reference and advanced on every word, so successive calls give different
// text while a run from the same starting seed always gives the same bytes.
QString koreanText(uint32_t& seed, int syllables) {
    static const char16_t* words[] = {u"태초에", u"하나님이", u"천지를", u"창조하시니라", u"땅이", u"혼돈하고",
                                      u"공허하며", u"흑암이", u"깊음", u"위에", u"있고", u"영은",
                                      u"수면", u"운행하시니라", u"빛이", u"있으라", u"말씀하시되", u"보시기에"};
    QString s;
    // The length counts UTF-16 units, spaces included, and is a minimum. A target of 64 stops at
    // 64 to 70 units, since a space and a six-unit word may be added at 63; the closing phrase
    // then adds 10 more.
    while (s.size() < syllables) {
        // Unsigned arithmetic wraps modulo 2^32, so overflow is well defined here; a signed seed
        // would lose that.
        seed = seed * 1103515245u + 12345u;
        if (!s.isEmpty()) s += QLatin1Char(' ');
        // The low bits of such a generator repeat after short periods, so the upper 16 bits choose
        // the word. The divisor is the array's element count, 18 here, and follows the list when
        // words are added.
        s += QString::fromUtf16(words[(seed >> 16) % (sizeof words / sizeof *words)]);
    }
    // The quotation marks force an escape sequence into every verse, so string reading and writing
    // can't run on plain text alone.
    s += QStringLiteral(". \"인용\" / 끝");
    return s;
}

// Built on the first call and kept for the rest of the process. Callers fetch it before entering
// their measured lambdas, which keeps the generation out of them. The loops give 66 * 20 * 19 =
// 25,080 verses.
const QByteArray& document() {
    static const QByteArray doc = [] {
        uint32_t seed = 7;
        std::vector<JsonValue> books;
        for (int b = 1; b <= 66; ++b) {
            std::vector<JsonValue> chapters;
            for (int c = 1; c <= 20; ++c) {
                std::vector<JsonValue> verses;
                for (int v = 1; v <= 19; ++v) {
                    // Text targets grow from 64 units at verse 1 to 136 at verse 19. Only verses 7
                    // and 14 get a footnote string, so a chapter has 2 and the document 2,640; the
                    // others carry a default JsonValue under the same key.
                    verses.push_back(JsonValue::object({{"number", JsonValue::integer(v)},
                                                        {"text", JsonValue::string(koreanText(seed, 60 + v * 4))},
                                                        {"footnote", v % 7 ? JsonValue() : JsonValue::string("각주")}}));
                }
                chapters.push_back(JsonValue::object({{"number", JsonValue::integer(c)},
                                                      {"verses", JsonValue::array(std::move(verses))}}));
            }
            // Dividing by 3 gives mostly long fractions, such as 0.333... for book 1, so number
            // handling isn't limited to short integers.
            books.push_back(JsonValue::object({{"id", JsonValue::integer(b)},
                                               {"name", JsonValue::string(QStringLiteral("책 %1").arg(b))},
                                               {"testament", JsonValue::string(b <= 39 ? "old" : "new")},
                                               {"weight", JsonValue::number(b / 3.0)},
                                               {"chapters", JsonValue::array(std::move(chapters))}}));
        }
        WriteOptions o;
        o.indented = true;
        return write(JsonValue::object({{"translation", JsonValue::string("개역 (합성)")},
                                        {"books", JsonValue::array(std::move(books))}}),
                     o);
    }();
    return doc;
}

// What a typed decoder does: required keys, whole-number checks, strings, optionals.
int64_t decodeBible(const JsonNode& root) {
    // The sum makes the result depend on each value read, so the reads can't be dropped as unused.
    // Nothing compares it with the sum of decodeBibleQt, so a key added to one decoder must be
    // added to the other by hand.
    int64_t sum = root["translation"].toString().size();
    for (const auto& book : root["books"].elements()) {
        // The bounds match the ids that document() generates; changing the number of books there
        // means changing them here.
        sum += book["id"].toInt(1, 66) + book["name"].toString().size() + book["testament"].toString().size();
        sum += int64_t(book["weight"].toDouble());
        for (const auto& chapter : book["chapters"].elements()) {
            sum += chapter["number"].toInt();
            for (const auto& verse : chapter["verses"].elements()) {
                sum += verse["number"].toInt() + verse["text"].toString().size();
                if (auto note = verse.optional("footnote")) sum += note->toString().size();
            }
        }
    }
    return sum;
}

// Visits every node generically through JsonNode.
int64_t walk(const JsonNode& n) {
    // Each case returns, and there is no default, so compilers that check enum switches can point
    // out a JsonType added later. Recursion goes as deep as the document is nested, and an empty
    // array or object adds 0.
    switch (n.type()) {
    case JsonType::Array: {
        int64_t s = 0;
        for (const auto& e : n.elements()) s += walk(e);
        return s;
    }
    case JsonType::Object: {
        int64_t s = 0;
        for (const auto& [k, v] : n.members()) s += k.size() + walk(v);
        return s;
    }
    case JsonType::String: return n.toString().size();
    case JsonType::Number: return int64_t(n.toDouble());
    case JsonType::Bool: return n.toBool();
    case JsonType::Null: return 0;
    }
    return 0;
}

// The same decode over Qt's tree (the same keys and values read).
int64_t decodeBibleQt(const QJsonObject& root) {
    // Qt's accessors don't fail: a missing key or wrong type yields an empty string or 0, and a
    // failed parse arrives as an empty object, giving a sum of 0. For the generated document this
    // first term is 7.
    int64_t sum = root[u"translation"].toString().size();
    // The range-for keeps the temporary array alive for the whole loop, which matters because Qt's
    // iterators may hand out proxies that refer into it.
    for (const auto book : root[u"books"].toArray()) {
        const QJsonObject b = book.toObject();
        sum += b[u"id"].toInt() + b[u"name"].toString().size() + b[u"testament"].toString().size();
        sum += int64_t(b[u"weight"].toDouble());
        for (const auto chapter : b[u"chapters"].toArray()) {
            const QJsonObject c = chapter.toObject();
            sum += c[u"number"].toInt();
            for (const auto verse : c[u"verses"].toArray()) {
                const QJsonObject v = verse.toObject();
                sum += v[u"number"].toInt() + v[u"text"].toString().size();
                // A null or absent footnote fails isString and adds nothing; the generated one
                // adds 2.
                if (const auto note = v[u"footnote"]; note.isString()) sum += note.toString().size();
            }
        }
    }
    return sum;
}

// Adds up the same quantities as walk: key and string lengths, truncated numbers, and 1 for true.
// Both must change together to keep the work equal.
int64_t walkQt(const QJsonValue& n) {
    switch (n.type()) {
    case QJsonValue::Array: {
        int64_t s = 0;
        for (const auto e : n.toArray()) s += walkQt(e);
        return s;
    }
    case QJsonValue::Object: {
        int64_t s = 0;
        // The object is held in a local so that begin and end come from the same instance; calling
        // toObject twice would pair iterators of two temporaries.
        const QJsonObject o = n.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) s += it.key().size() + walkQt(it.value());
        return s;
    }
    case QJsonValue::String: return n.toString().size();
    case QJsonValue::Double: return int64_t(n.toDouble());
    case QJsonValue::Bool: return n.toBool();
    // Takes in both Null and Undefined, which count as 0 like the Null case in walk.
    default: return 0;
    }
}

// Each beside Qt's QJsonDocument doing the same with the same bytes, alternately.
void BM_ParseAndDecode(benchmark::State& state) {
    const QByteArray& doc = document();
    qm::bench::sideBySide(
        state, 9, "QJsonDocument",
        [&] {
            // The tree is destroyed when the lambda returns, so freeing it belongs to this side's
            // work, just as the Qt side drops its temporary document within its own lambda.
            const JsonValue v = parse(doc);
            benchmark::DoNotOptimize(decodeBible(JsonNode(v)));
        },
        [&] { benchmark::DoNotOptimize(decodeBibleQt(QJsonDocument::fromJson(doc).object())); });
    // Decimal megabytes: 10,485,760 bytes would show as about 10.49.
    state.counters["doc_MB"] = double(doc.size()) / 1e6;
}

void BM_ParseAndWalkEveryNode(benchmark::State& state) {
    const QByteArray& doc = document();
    qm::bench::sideBySide(
        state, 9, "QJsonDocument",
        [&] {
            const JsonValue v = parse(doc);
            benchmark::DoNotOptimize(walk(JsonNode(v)));
        },
        [&] { benchmark::DoNotOptimize(walkQt(QJsonDocument::fromJson(doc).object())); });
}

void BM_ParseOnly(benchmark::State& state) {
    const QByteArray& doc = document();
    qm::bench::sideBySide(
        state, 9, "QJsonDocument", [&] { benchmark::DoNotOptimize(parse(doc)); },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(doc)); });
}

// Both write compact with sorted keys.
void BM_WriteSortedCompact(benchmark::State& state) {
    const QByteArray& doc = document();
    // Both trees are parsed once up front, so the lambdas contain serialization alone. The input's
    // indentation is gone by then, as whitespace between tokens isn't part of either tree.
    const JsonValue v = parse(doc);
    const QJsonDocument qt = QJsonDocument::fromJson(doc);
    qm::bench::sideBySide(
        state, 9, "QJsonDocument", [&] { benchmark::DoNotOptimize(write(v)); },
        [&] { benchmark::DoNotOptimize(qt.toJson(QJsonDocument::Compact)); });
}

// The generated full-size translation (31,102 verses of about 60 characters, compact).
const QByteArray& translationFile() {
    // The path is fixed at compile time by a macro that must expand to a string literal. A file
    // that can't be opened gives an empty array, which is cached as well, so a file appearing
    // later in the run isn't picked up.
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(QM_BENCH_TRANSLATION));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The strict reader's tree, beside Qt's (lenient) document parser.
void BM_Translation_Parse_BesideQJsonDocument(benchmark::State& state) {
    const QByteArray& bytes = translationFile();
    // An empty file is treated like a missing one: the benchmark reports an error and returns
    // before any measuring, and the others still run.
    if (bytes.isEmpty()) return state.SkipWithError("no translation file");
    qm::bench::sideBySide(
        state, 21, "qjsondocument", [&] { benchmark::DoNotOptimize(parse(bytes)); },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); });
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

// What a load does: strict decode into the compact book records.
void BM_Translation_Decode_BesideQJsonDocument(benchmark::State& state) {
    const QByteArray& bytes = translationFile();
    if (bytes.isEmpty()) return state.SkipWithError("no translation file");
    // The Qt side stops at its parsed tree and extracts nothing, unlike in BM_ParseAndDecode.
    qm::bench::sideBySide(
        state, 21, "qjsondocument", [&] { benchmark::DoNotOptimize(qm::decodeBibleLibrary(bytes)); },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); });
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

}  // namespace

// Iterations(1) stops the library from choosing its own iteration count through trial runs.
BENCHMARK(BM_Translation_Parse_BesideQJsonDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Translation_Decode_BesideQJsonDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
// The generated document is first built when one of these four runs, so a filter that selects only
// the translation pair never pays for it.
BENCHMARK(BM_ParseAndDecode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseAndWalkEveryNode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteSortedCompact)->Unit(benchmark::kMillisecond)->Iterations(1);
// The supplied main leaves no place for setup of our own, which is why the inputs are prepared
// lazily in function-local statics.
BENCHMARK_MAIN();
