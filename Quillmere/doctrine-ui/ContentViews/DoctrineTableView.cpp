/*
 * Shows a table as a scroll area around one grid widget. The constructor turns the source rows
 * into placements and makes one cell view per placement, so m_placements[i] and m_cells[i] stand
 * for the same cell. setMatch() walks the two lists together to mark cells in place, with no new
 * widgets. The view fixes its own height to what the grid needs, and works it out again when the
 * marks or the width change.
 */
#include "doctrine-ui/ContentViews/DoctrineTableView.h"

#include "doctrine-ui/ContentViews/DoctrineSpannedTableLayout.h"
#include "doctrine-ui/ContentViews/DoctrineTableCellView.h"

#include <QScrollBar>

namespace doctrine {

// Uses the grid position, not the source one: row 0, column 2 gives "1행 3열, ". The text is joined
// after the arg() calls, so a "%1" inside a cell stays as written.
QString DoctrineTableView::cellAccessibleName(const DoctrineTablePlacement& placement, const QString& text) {
    return QStringLiteral("%1행 %2열, ").arg(placement.row + 1).arg(placement.column + 1) + text;
}

std::optional<TextOffsetRange> DoctrineTableView::cellRange(const std::optional<SearchMatchLocation>& match,
                                                            int64_t sourceRow, int64_t sourceColumn) {
    if (!match || match->kind != SearchMatchKind::tableCellText || !match->tableRow || !match->tableColumn) return {};
    // The match counts source cells, not grid columns. If a cell in row 0 spans down over column
    // 0, the first cell of row 1 sits in grid column 1 but is still matched by tableColumn 0.
    if (*match->tableRow != sourceRow || *match->tableColumn != sourceColumn) return {};
    return match->originalTextRange;
}

DoctrineTableView::DoctrineTableView(TableContent table, double size, std::optional<SearchMatchLocation> match,
                                     QWidget* parent)
    : QScrollArea(parent), m_table(std::move(table)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_placements = DoctrineTablePlacement::make(m_table.rows);
    m_grid = new QWidget;
    m_grid->setAutoFillBackground(false);
    auto* layout = new DoctrineSpannedTableLayout(m_placements, m_grid);
    m_cells.reserve(m_placements.size());
    for (const auto& p : m_placements) {
        const TableCell& cell = m_table.rows[size_t(p.sourceRow)][size_t(p.sourceColumn)];
        auto* view = new DoctrineTableCellView(highlighted(cell.rawText, cellRange(match, p.sourceRow, p.sourceColumn)),
                                               size, cell.isHeader, m_grid);
        view->setAccessibleName(cellAccessibleName(p, cell.rawText));
        layout->addWidget(view);
        m_cells.push_back(view);
    }
    // The scroll area does not resize its widget here, so the grid has to be given its full size
    // by hand.
    m_grid->resize(layout->sizeHint());
    setWidget(m_grid);
    m_grid->setAutoFillBackground(false);  // setWidget fills it: the block's tint shows through body cells
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    setFixedHeight(sizeHint().height());
}

void DoctrineTableView::setMatch(std::optional<SearchMatchLocation> match) {
    for (size_t i = 0; i < m_placements.size(); ++i) {
        const auto& p = m_placements[i];
        const TableCell& cell = m_table.rows[size_t(p.sourceRow)][size_t(p.sourceColumn)];
        m_cells[i]->setHighlightedText(highlighted(cell.rawText, cellRange(match, p.sourceRow, p.sourceColumn)));
    }
    // Marked text is bold and can change a cell's size, so the layout must drop its old sizes
    // before the hint is read.
    m_grid->layout()->invalidate();
    m_grid->resize(m_grid->layout()->sizeHint());
    setFixedHeight(sizeHint().height());
}

QSize DoctrineTableView::sizeHint() const {
    const QSize grid = m_grid->layout()->sizeHint();
    // A grid 900 wide in a view 600 wide adds the scroll bar's height; in a view 900 wide it adds
    // nothing.
    const bool scrolls = width() > 0 && grid.width() > width();
    return QSize(grid.width(), grid.height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
}

QSize DoctrineTableView::minimumSizeHint() const { return QSize(100, sizeHint().height()); }

void DoctrineTableView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The scroll bar takes room only while the grid is wider than the table's place.
    const int wanted = sizeHint().height();
    // setFixedHeight() can bring another resize event; the comparison ends that round once the
    // height fits.
    if (height() != wanted) setFixedHeight(wanted);
}

}  // namespace doctrine
