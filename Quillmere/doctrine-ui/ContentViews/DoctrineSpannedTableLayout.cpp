/*
 * Places table cells, which may span several rows or columns, on a computed grid. metrics()
 * derives the column width and row heights from the placements and a height callback; metricsFor()
 * supplies that callback from the layout items and caches the result for one width. The size hint,
 * heightForWidth() and setGeometry() draw on it, so planning and placing follow the same rules.
 * Items and placements are paired by index.
 */
#include "doctrine-ui/ContentViews/DoctrineSpannedTableLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace doctrine {

double DoctrineSpannedTableLayout::Metrics::height() const {
    return std::accumulate(rowHeights.begin(), rowHeights.end(), 0.0);
}

DoctrineSpannedTableLayout::Metrics DoctrineSpannedTableLayout::metrics(
    double width, const std::vector<DoctrineTablePlacement>& cells, const std::function<double(size_t, double)>& heightOf) {
    // Starting at 1 gives an empty table one column and one row and avoids a division by zero.
    int64_t columns = 1, rows = 1;
    for (const auto& c : cells) {
        columns = std::max(columns, c.column + c.columnSpan);
        rows = std::max(rows, c.row + c.rowSpan);
    }
    Metrics m;
    m.columnCount = columns;
    // At width 600, four columns get 150 each; eight would get 75, are raised to 100 and make the
    // table 800 wide.
    m.columnWidth = std::max(width / double(columns), minimumColumnWidth);
    m.rowHeights.assign(size_t(rows), minimumRowHeight);
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        // A cell 90 high over two rows asks 45 of each; a row keeps the largest share asked of it.
        const double share = heightOf(i, double(c.columnSpan) * m.columnWidth) / double(c.rowSpan);
        for (int64_t r = c.row; r < c.row + c.rowSpan; ++r)
            m.rowHeights[size_t(r)] = std::max(m.rowHeights[size_t(r)], share);
    }
    return m;
}

DoctrineSpannedTableLayout::DoctrineSpannedTableLayout(std::vector<DoctrineTablePlacement> cells, QWidget* parent)
    : QLayout(parent), m_cells(std::move(cells)) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DoctrineSpannedTableLayout::~DoctrineSpannedTableLayout() {
    // The layout owns its items until takeAt() hands one to the caller.
    for (QLayoutItem* item : m_items) delete item;
}

void DoctrineSpannedTableLayout::addItem(QLayoutItem* item) { m_items.push_back(item); }

QLayoutItem* DoctrineSpannedTableLayout::itemAt(int index) const {
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)] : nullptr;
}

QLayoutItem* DoctrineSpannedTableLayout::takeAt(int index) {
    if (index < 0 || size_t(index) >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

DoctrineSpannedTableLayout::Metrics DoctrineSpannedTableLayout::metricsFor(double width) const {
    if (width == m_cachedWidth) return m_cached;
    // Cells without a widget (fewer items than placements) need no more than the minimum.
    m_cached = metrics(width, m_cells, [this](size_t i, double w) -> double {
        if (i >= m_items.size()) return 0;
        QLayoutItem* item = m_items[i];
        // Rounded down so that text is measured no wider than the cell will be once setGeometry()
        // has rounded its edges.
        const int wi = int(std::floor(w));
        return item->hasHeightForWidth() ? item->heightForWidth(wi) : item->sizeHint().height();
    });
    m_cachedWidth = width;
    return m_cached;
}

QSize DoctrineSpannedTableLayout::sizeHint() const {
    const Metrics m = metricsFor(unproposedWidth);
    return QSize(int(std::ceil(m.width())), int(std::ceil(m.height())));
}

QSize DoctrineSpannedTableLayout::minimumSize() const { return sizeHint(); }

int DoctrineSpannedTableLayout::heightForWidth(int width) const {
    return int(std::ceil(metricsFor(width).height()));
}

void DoctrineSpannedTableLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const Metrics m = metricsFor(rect.width());
    // tops[r] is the upper edge of row r; the extra entry closes the last row.
    std::vector<double> tops(m.rowHeights.size() + 1, 0.0);
    for (size_t r = 0; r < m.rowHeights.size(); ++r) tops[r + 1] = tops[r] + m.rowHeights[r];
    for (size_t i = 0; i < m_items.size() && i < m_cells.size(); ++i) {
        const auto& c = m_cells[i];
        const double x = rect.x() + double(c.column) * m.columnWidth;
        const double y = rect.y() + tops[size_t(c.row)];
        const double w = double(c.columnSpan) * m.columnWidth;
        const double h = tops[size_t(c.row + c.rowSpan)] - tops[size_t(c.row)];
        // Edges are rounded, not sizes, so neighbours meet without gaps: with columns 100.4 wide
        // the edges fall at 0, 100 and 201, and the cells are 100 and 101 wide.
        const int left = int(std::round(x)), top = int(std::round(y));
        m_items[i]->setGeometry(QRect(left, top, int(std::round(x + w)) - left, int(std::round(y + h)) - top));
    }
}

void DoctrineSpannedTableLayout::invalidate() {
    // No real width is negative, so the next request measures again.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

}  // namespace doctrine
