// The reader's table of contents: 5,000 entries (three levels) built into the tree, shown in
// the tree view with every row open and painted, beside the same titles in a flat list view
// (peer). Runs on any Qt platform (offscreen included).
#include "SideBySide.h"

#include "doctrine-ui/DoctrineDisciplineView/DoctrineTOCModel.h"
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <benchmark/benchmark.h>

namespace {

using namespace doctrine;

// Ids and numbers derive from the index alone, so each run builds the same list, and no id or
// title occurs twice in it.
std::vector<TableOfContentsEntry> benchTocEntries(int count) {
    std::vector<TableOfContentsEntry> entries;
    entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TableOfContentsEntry e;
        e.id = QStringLiteral("toc-%1").arg(i);
        // Of every 25 entries one is a part, four are chapters and twenty are articles: 5,000 give
        // 200, 800 and 4,000. The first four articles of a part follow it directly, so the depth
        // jumps from 0 to 2 there.
        e.depth = i % 25 == 0 ? 0 : (i % 5 == 0 ? 1 : 2);  // parts, chapters, articles
        // Numbers come from the position in the whole list and don't restart under a parent: entry
        // 30 is chapter 30 / 5 + 1 = 7, though it is the first chapter of the second part.
        e.title = e.depth == 0 ? QStringLiteral("제%1편 총칙과 조직").arg(i / 25 + 1)
                               : (e.depth == 1 ? QStringLiteral("제%1장 교회의 직제").arg(i / 5 + 1)
                                               : QStringLiteral("제%1조 회의와 선거에 관한 규정").arg(i + 1));
        e.unitID = ContentUnitID(QStringLiteral("unit-%1").arg(i));
        entries.push_back(e);
    }
    return entries;
}

// show() alone may leave painting to the event loop. repaint() paints at once, and processEvents()
// then handles the work still queued, so both sides include it.
void benchPaint(QWidget& w) {
    w.show();
    w.repaint();
    QApplication::processEvents();
}

void BM_DoctrineToc5000_vs_FlatList(benchmark::State& state) {
    const auto entries = benchTocEntries(5000);
    QStringList titles;
    for (const auto& e : entries) titles << e.title;
    qm::bench::sideBySide(
        state, 8, "flat_list",
        [&] {
            DoctrineTOCModel model;
            DoctrineTOCView view;
            view.resize(260, 700);
            view.setModel(&model);
            model.setEntries(entries);
            // Entry 2500 is a part (2500 % 25 is 0), halfway down the list.
            model.setOpenUnit(ContentUnitID(QStringLiteral("unit-2500")));
            view.expandEveryRow();
            benchPaint(view);
        },
        [&] {
            QStringListModel model;
            QListView view;
            view.resize(260, 700);
            view.setWordWrap(true);
            view.setModel(&model);
            model.setStringList(titles);
            benchPaint(view);
        });
}
BENCHMARK(BM_DoctrineToc5000_vs_FlatList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Widgets need the application object first. It also removes Qt's own options from argv, so
    // the check below doesn't reject them.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
