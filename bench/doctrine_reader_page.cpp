// The doctrine reader's page. Scroll steps over a unit of 500 paragraphs while the user scrolls
// (every block hears the move, the one at the top reports its offset), beside its floor: the same
// steps over 500 plain read-only QTextEdits with no restore state. Layout of a 200 × 12 table
// and its relayout beside bare widgets in Qt's QGridLayout (and the former text-editor cells),
// and placement of cells whose spans reach far past the table beside cutting them at its edge.
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"
#include "doctrine-ui/ContentViews/DoctrineHighlightedTextView.h"
#include "doctrine-ui/ContentViews/DoctrineSpannedTableLayout.h"
#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"
#include "doctrine-ui/ContentViews/DoctrineTableView.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include "SideBySide.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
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

    beginWheel(ours);  // a user scroll under way: steps report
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

// A table's grid built by hand, as the table view builds its own: one widget per placed cell.
template <class MakeCell> std::unique_ptr<QScrollArea> gridOf(const TableContent& table, MakeCell&& makeCell) {
    auto area = std::make_unique<QScrollArea>();
    auto* grid = new QWidget;
    const auto placements = DoctrineTablePlacement::make(table.rows);
    auto* layout = new DoctrineSpannedTableLayout(placements, grid);
    for (const auto& p : placements) layout->addWidget(makeCell(table.rows[size_t(p.sourceRow)][size_t(p.sourceColumn)], grid));
    grid->resize(layout->sizeHint());
    area->setWidget(grid);
    return area;
}

// Builds, shows and lays out a table view (or a grid standing in for one), then removes it; the
// event loop runs, as in the reader (without it the widgets' posted events pile up and their
// removal dominates).
template <class Build> void buildShowAndRemove(Build&& build) {
    std::unique_ptr<QScrollArea> view = build();
    view->resize(900, std::max(view->widget()->height(), 100));
    view->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(view->widget()->height());
    view.reset();
    QApplication::processEvents();
}

// A cell as it was: the same padding, outline and shading around a full read-only text editor.
class FormerTableCell : public QWidget {
public:
    FormerTableCell(const TableCell& cell, QWidget* parent) : QWidget(parent) {
        m_text = new DoctrineHighlightedTextView(highlighted(cell.rawText, std::nullopt),
                                                 DoctrineTextStyle::systemFont(15, cell.isHeader ? QFont::DemiBold : QFont::Normal),
                                                 this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(m_text, 0, Qt::AlignTop);
        layout->addStretch(1);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_text->heightForWidth(std::max(width - 16, 1)) + 16; }

private:
    DoctrineHighlightedTextView* m_text;
};

// The floor: a bare widget per cell that answers one line's height and paints nothing.
class FloorTableCell : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return 36; }
};

// The floor's grid: Qt's own QGridLayout with a bare cell at each source row and column, its
// spans cut to the table's edge (Qt lets spanned cells overlap; nothing is placed around them).
std::unique_ptr<QScrollArea> bareGridOf(const TableContent& table) {
    auto area = std::make_unique<QScrollArea>();
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    const int rows = int(table.rows.size());
    for (int r = 0; r < rows; ++r) {
        const int columns = int(table.rows[size_t(r)].size());
        for (int c = 0; c < columns; ++c) {
            const TableCell& cell = table.rows[size_t(r)][size_t(c)];
            layout->addWidget(new FloorTableCell(grid), r, c, int(std::min<int64_t>(cell.rowSpan, rows - r)),
                              int(std::min<int64_t>(cell.columnSpan, columns - c)));
        }
    }
    grid->resize(layout->sizeHint());
    area->setWidget(grid);
    return area;
}

// Building the 200 × 12 table (2,400 cells), showing it and its first layout, beside its floor
// (bare widgets in Qt's QGridLayout) and the former cells (a full text editor in each, in our
// grid), in turns.
void BM_Table_Layout200x12(benchmark::State& state) {
    const TableContent table = bigTable(2, 2);
    qm::bench::Samples ours, floor, former;
    auto buildOurs = [&] { return std::make_unique<DoctrineTableView>(table, 15, std::nullopt); };
    auto buildFloor = [&] { return bareGridOf(table); };
    auto buildFormer = [&] {
        return gridOf(table, [](const TableCell& cell, QWidget* grid) -> QWidget* { return new FormerTableCell(cell, grid); });
    };
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            // Each side goes first once every three rounds: load from other processes falls on all alike.
            const int order[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
            for (int side : order[round]) {
                if (side == 0) ours.add(qm::bench::timeMs([&] { buildShowAndRemove(buildOurs); }));
                if (side == 1) floor.add(qm::bench::timeMs([&] { buildShowAndRemove(buildFloor); }));
                if (side == 2) former.add(qm::bench::timeMs([&] { buildShowAndRemove(buildFormer); }));
            }
        }
    }
    qm::bench::report(state, ours, floor, "QGridLayout");
    state.counters["formerTextEditCells_ms_min"] = former.min();
    state.counters["formerTextEditCells_ms_med"] = former.median();
}
BENCHMARK(BM_Table_Layout200x12)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another text size asks every cell for its height at another width: the whole grid measured
// again, beside the floor's QGridLayout of bare cells asked the same.
void BM_Table_Relayout200x12(benchmark::State& state) {
    const TableContent table = bigTable(2, 2);
    DoctrineTableView view(table, 15, std::nullopt);
    view.show();
    const auto bare = bareGridOf(table);
    bare->show();
    QApplication::processEvents();
    QLayout* layout = view.widget()->layout();
    QLayout* bareLayout = bare->widget()->layout();
    int width = 1200, bareWidth = 1200;
    qm::bench::sideBySide(
        state, 12, "QGridLayout",
        [&] {
            width = width == 1200 ? 2400 : 1200;  // columns of 100 and 200
            layout->invalidate();
            benchmark::DoNotOptimize(layout->heightForWidth(width));
        },
        [&] {
            bareWidth = bareWidth == 1200 ? 2400 : 1200;
            bareLayout->invalidate();
            benchmark::DoNotOptimize(bareLayout->heightForWidth(bareWidth));
        });
}
BENCHMARK(BM_Table_Relayout200x12)->Iterations(1)->Unit(benchmark::kMillisecond);

// Spans of 10^9 and near INT64_MAX over the same 2,400 cells: bounded, no hang. Beside the
// floor: each cell given its source row and column with its spans cut to the table's edge.
void BM_Table_PlacementHugeSpans(benchmark::State& state) {
    const TableContent table = bigTable(state.range(0), state.range(0));
    struct Cut {
        int64_t row, column, rows, columns;
    };
    size_t placed = 0;
    qm::bench::sideBySide(
        state, 41, "cut_spans",
        [&] {
            const auto p = DoctrineTablePlacement::make(table.rows);
            placed = p.size();
            benchmark::DoNotOptimize(p.data());
        },
        [&] {
            std::vector<Cut> cuts;
            const int64_t rows = int64_t(table.rows.size());
            for (int64_t r = 0; r < rows; ++r) {
                const auto& row = table.rows[size_t(r)];
                const int64_t columns = int64_t(row.size());
                for (int64_t c = 0; c < columns; ++c)
                    cuts.push_back({r, c, std::min(row[size_t(c)].rowSpan, rows - r),
                                    std::min(row[size_t(c)].columnSpan, columns - c)});
            }
            benchmark::DoNotOptimize(cuts.data());
        });
    state.counters["cells"] = double(placed);
}
BENCHMARK(BM_Table_PlacementHugeSpans)->Arg(1)->Arg(1'000'000'000)->Arg(INT64_MAX - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
