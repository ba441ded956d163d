// Reading the official doctrine text at 3 MB: the search that runs on every keystroke
// (case-insensitive, canonically equivalent, whole characters) over the twelve parts,
// beside its floor, a plain case-insensitive QString::indexOf scan of the same texts; and
// the text view's layout of the largest part and its restyle for a new size, beside the
// plain text set into a document without the numbering layout; each pair alternately.
#include "SideBySide.h"
#include "app/ui/doctrine/ScrivelDoctrineTextView.h"
#include "doctrine/ScrivelDoctrineSearchIndex.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "sermon-data/PackResourceLookup.h"

#include <QApplication>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace qm;

namespace {

const ScrivelOfficialDoctrineLibrary& library() {
    static ScrivelOfficialDoctrineLibrary lib(ResourceBundle(QStringLiteral("reading"), {QStringLiteral(QM_BENCH_OFFICIAL_DOCTRINE)}),
                                              std::nullopt, {std::make_shared<NoPackResources>(), {}});
    return lib;
}

const ScrivelDoctrineSearchIndex& searchIndex() {
    static ScrivelDoctrineSearchIndex index(library().sections());
    return index;
}

const ScrivelOfficialDoctrineSection& largestPart() {
    const auto& s = library().sections();
    return *std::max_element(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.body.size() < b.body.size(); });
}

// The twelve parts' texts in a plain list, copied out before any timing.
const QStringList& bodies() {
    static const QStringList out = [] {
        QStringList texts;
        for (const auto& part : library().sections()) texts << part.body;
        return texts;
    }();
    return out;
}

// The plain document's font and width: the reader's own, taken once before the timing.
struct PlainDocumentLook {
    QFont font = ScrivelDoctrineTextView::readingFont(QString(), 17);
    qreal width = 800 - 2 * ScrivelDoctrineTextView::horizontalInset;
};

// What a user types, one keystroke at a time, and a frequent particle.
const std::vector<QString>& terms() {
    static const std::vector<QString> t{QStringLiteral(u"의"), QStringLiteral(u"당"), QStringLiteral(u"당회"),
                                        QStringLiteral(u"당회의"), QStringLiteral(u"교회의 재산"), QStringLiteral("ABC")};
    return t;
}

// Beside the floor, alternately: every case-insensitive occurrence found by QString::indexOf.
void BM_DoctrineSearch_Keystroke(benchmark::State& state) {
    const QString& term = terms()[size_t(state.range(0))];
    state.SetLabel(term.toStdString());
    size_t hits = 0, plainHits = 0;
    qm::bench::sideBySide(
        state, 21, "indexOf_scan",
        [&] {
            const auto matches = searchIndex().search(term);
            hits = matches.size();
            benchmark::DoNotOptimize(matches.data());
        },
        [&] {
            plainHits = 0;
            for (const QString& body : bodies())
                for (qsizetype i = body.indexOf(term, 0, Qt::CaseInsensitive); i >= 0;
                     i = body.indexOf(term, i + term.size(), Qt::CaseInsensitive))
                    ++plainHits;
            benchmark::DoNotOptimize(plainHits);
        });
    state.counters["hits"] = double(hits);
    state.counters["indexOf_hits"] = double(plainHits);
}
BENCHMARK(BM_DoctrineSearch_Keystroke)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// Showing the largest part: the text set, the numbering layout and the first layout pass,
// beside the same plain document.
void BM_DoctrineTextView_ShowLargestPart(benchmark::State& state) {
    const auto& part = largestPart();
    int id = 0;
    ScrivelDoctrineTextView view;
    view.resize(800, 900);
    view.show();  // laid out at its real width
    QApplication::processEvents();
    const PlainDocumentLook look;
    const QString body = part.body;
    qm::bench::sideBySide(
        state, 5, "plain_document",
        [&] {
            auto shown = part;
            shown.id = ++id;  // another part every time
            view.update(shown, QString(), 17);
            benchmark::DoNotOptimize(view.document()->size());
        },
        [&] {
            QTextDocument doc;
            doc.setTextWidth(look.width);
            doc.setDefaultFont(look.font);
            doc.setPlainText(body);
            benchmark::DoNotOptimize(doc.size());
        });
    state.counters["chars"] = double(part.body.size());
    state.counters["paragraphs"] = double(view.document()->blockCount());
}
BENCHMARK(BM_DoctrineTextView_ShowLargestPart)->Unit(benchmark::kMillisecond)->Iterations(1);

// A new size for the same part: restyled in place, beside its peer, alternately: the same
// text set into a document of the same width and laid out, no numbering layout.
void BM_DoctrineTextView_RestyleLargestPart(benchmark::State& state) {
    ScrivelDoctrineTextView view;
    view.resize(800, 900);
    view.show();  // laid out at its real width
    QApplication::processEvents();
    view.update(largestPart(), QString(), 17);
    double size = 17;
    const PlainDocumentLook look;
    const QString body = largestPart().body;
    qm::bench::sideBySide(
        state, 5, "plain_document",
        [&] {
            size = size == 17 ? 18 : 17;
            view.update(largestPart(), QString(), size);
            benchmark::DoNotOptimize(view.document()->size());
        },
        [&] {
            QTextDocument doc;
            doc.setTextWidth(look.width);
            doc.setDefaultFont(look.font);
            doc.setPlainText(body);
            benchmark::DoNotOptimize(doc.size());
        });
}
BENCHMARK(BM_DoctrineTextView_RestyleLargestPart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The text is loaded and prepared for search before anything is timed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (library().sections().size() != 12) qFatal("the generated text was not accepted");
    searchIndex();
    bodies();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
