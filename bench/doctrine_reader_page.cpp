// The doctrine reader's page. Scroll steps over a unit of 500 paragraphs while the user scrolls
// (every block hears the move, the one at the top reports its offset), beside its floor: the same
// steps over 500 plain read-only QTextEdits with no restore state. Layout and relayout of a
// 200 × 12 table, and placement of cells whose spans reach far past the table.
#include "DoctrineDisciplineUI/ContentViews/DoctrineTablePlacement.h"
#include "DoctrineDisciplineUI/ContentViews/DoctrineTableView.h"
#include "DoctrineDisciplineUI/ContentViews/DoctrineUnitBody.h"

#include "SideBySide.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>
#include <benchmark/benchmark.h>

using namespace doctrine;

namespace {

QString paragraphText(int i) {
    QString text = QStringLiteral("%1. ").arg(i % 20 + 1);
    for (int j = 0; j < 6; ++j)
        text += QStringLiteral("합성 문단 %1의 %2번째 문장은 교회의 재산과 회의의 절차를 설명하는 예시입니다. ").arg(i).arg(j);
    return text;
}

ContentUnit bigUnit(int blocks) {
    ContentUnit unit;
    unit.id = ContentUnitID(QStringLiteral("bench.unit"));
    unit.editionID = EditionID(QStringLiteral("bench"));
    unit.hierarchy = {HierarchyComponent{QStringLiteral("c"), HierarchyKind::chapter, QStringLiteral("제1장 총칙")}};
    const SourcePosition source{OfficialSource{QStringLiteral("합성 출처"), QStringLiteral("https://example.invalid/")},
                                QStringLiteral("제1조"), 0};
    unit.sourcePosition = source;
    for (int i = 0; i < blocks; ++i)
        unit.blocks.push_back(ContentBlock{ContentBlockID(QStringLiteral("b%1").arg(i)), ContentBlockKind::paragraph,
                                           paragraphText(i), std::nullopt, std::nullopt, source});
    return unit;
}

void beginWheel(QScrollArea& area) {
    QWheelEvent event(QPointF(40, 40), area.viewport()->mapToGlobal(QPointF(40, 40)), QPoint(0, 0), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &event);
}

// One step: 97 points down (wrapping), as a drag of the scroll bar moves the page.
void stepOnce(QScrollBar* bar, int& value) {
    value += 97;
    if (value > bar->maximum()) value = 0;
    bar->setValue(value);
}

void BM_ReaderPage_ScrollStep500(benchmark::State& state) {
    int reports = 0;
    DoctrineUnitBodyCallbacks callbacks;
    callbacks.visibleTextPosition = [&](const DoctrineVisibleTextPosition&) { ++reports; };
    QScrollArea ours;
    ours.setWidgetResizable(true);
    ours.setWidget(new DoctrineUnitBody({bigUnit(500), 15, std::nullopt, std::nullopt, 1}, nullptr, callbacks));
    ours.resize(700, 900);
    ours.show();
    QApplication::processEvents();

    QScrollArea floor;
    floor.setWidgetResizable(true);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 500; ++i) {
        auto* edit = new QTextEdit(page);
        edit->setReadOnly(true);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setPlainText(paragraphText(i));
        edit->setFixedHeight(130);
        layout->addWidget(edit);
    }
    floor.setWidget(page);
    floor.resize(700, 900);
    floor.show();
    QApplication::processEvents();

    beginWheel(ours);   // a user scroll under way: steps report
    int ourValue = 0, floorValue = 0, steps = 0;
    reports = 0;
    qm::bench::sideBySide(
        state, 200, "plainTextEdits",
        [&] {
            stepOnce(ours.verticalScrollBar(), ourValue);
            ++steps;
        },
        [&] { stepOnce(floor.verticalScrollBar(), floorValue); });
    state.counters["blocks_reaching_probe_per_step"] = steps ? double(reports) / steps : 0;
    state.counters["page_height"] = ours.widget()->height();
}
BENCHMARK(BM_ReaderPage_ScrollStep500)->Iterations(3)->Unit(benchmark::kMillisecond);

TableContent bigTable(int64_t rowSpan, int64_t columnSpan) {
    TableContent table;
    for (int r = 0; r < 200; ++r) {
        std::vector<TableCell> row;
        for (int c = 0; c < 12; ++c)
            row.push_back(TableCell{QStringLiteral("%1행 %2열 합성 값").arg(r).arg(c), (r + c) % 17 == 0 ? rowSpan : 1,
                                    (r * 7 + c) % 23 == 0 ? columnSpan : 1, r == 0});
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Building the 200 × 12 table, showing it and its first layout (the event loop runs, as in the
// reader; without it the widgets' posted events pile up and their removal dominates).
void BM_Table_Layout200x12(benchmark::State& state) {
    const TableContent table = bigTable(2, 2);
    for (auto _ : state) {
        auto view = std::make_unique<DoctrineTableView>(table, 15, std::nullopt);
        view->resize(900, view->sizeHint().height());
        view->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->widget()->height());
        view.reset();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Table_Layout200x12)->Iterations(3)->Unit(benchmark::kMillisecond);

// Another text size asks every cell for its height at another width: the whole grid measured again.
void BM_Table_Relayout200x12(benchmark::State& state) {
    DoctrineTableView view(bigTable(2, 2), 15, std::nullopt);
    view.show();
    QApplication::processEvents();
    QLayout* layout = view.widget()->layout();
    int width = 1200;
    for (auto _ : state) {
        width = width == 1200 ? 2400 : 1200;   // columns of 100 and 200
        layout->invalidate();
        benchmark::DoNotOptimize(layout->heightForWidth(width));
    }
}
BENCHMARK(BM_Table_Relayout200x12)->Iterations(6)->Unit(benchmark::kMillisecond);

// Spans of 10^9 and near INT64_MAX over the same 2,400 cells: bounded, no hang.
void BM_Table_PlacementHugeSpans(benchmark::State& state) {
    const TableContent table = bigTable(state.range(0), state.range(0));
    size_t placed = 0;
    for (auto _ : state) {
        const auto p = DoctrineTablePlacement::make(table.rows);
        placed = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["cells"] = double(placed);
}
BENCHMARK(BM_Table_PlacementHugeSpans)->Arg(1)->Arg(1'000'000'000)->Arg(INT64_MAX - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
