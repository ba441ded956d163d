/*
 * Arranges child widgets in equal-width columns, row by row, and lets the height follow from the
 * width. One routine, layoutFor, both measures and places, so heightForWidth and the geometry on
 * screen follow the same arithmetic. Adding or clearing cells only queues a placement, while a
 * resize places them at once.
 */
#include "app/ui/sermon/AdaptiveGrid.h"

#include <QTimer>
#include <algorithm>

namespace qm {

AdaptiveGrid::AdaptiveGrid(int minCell, int maxCell, int spacing, QWidget* parent)
    : QWidget(parent), m_min(minCell), m_max(maxCell), m_spacing(spacing) {
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

void AdaptiveGrid::clear() {
    for (QWidget* w : m_items) {
        w->hide();
        // Deletion waits for the event loop, so the cell is hidden first; a cell whose own click
        // led here can still finish its handler.
        w->deleteLater();
    }
    m_items.clear();
    scheduleLayout();
}

void AdaptiveGrid::add(QWidget* w) {
    w->setParent(this);
    m_items.append(w);
    w->show();
    scheduleLayout();
}

// New cells are placed once per batch of additions, also when the grid keeps its size
// (no resize event would place them then).
void AdaptiveGrid::scheduleLayout() {
    updateGeometry();
    if (m_layoutPending) return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] {
            m_layoutPending = false;
            layoutFor(width(), true);
        },
        Qt::QueuedConnection);
}

int AdaptiveGrid::layoutFor(int width, bool apply) {
    if (m_items.isEmpty()) return 0;
    // The extra gap offsets the one the last column lacks: width 500, minimum 150 and gap 10 give
    // 510 / 160 = 3 columns, each (500 - 20) / 3 = 160 wide.
    const int cols = std::max(1, (width + m_spacing) / (m_min + m_spacing));
    const int cell = std::min(m_max, (width - m_spacing * (cols - 1)) / cols);
    int y = 0, col = 0, rowH = 0;
    for (QWidget* w : m_items) {
        const int h = w->hasHeightForWidth() ? w->heightForWidth(cell) : w->sizeHint().height();
        if (apply) w->setGeometry(col * (cell + m_spacing), y, cell, h);
        rowH = std::max(rowH, h);
        if (++col == cols) {
            col = 0;
            y += rowH + m_spacing;
            rowH = 0;
        }
    }
    // A full last row has already added a gap below itself, which is taken back here.
    if (col == 0) y -= m_spacing;
    else y += rowH;
    return y;
}

int AdaptiveGrid::heightForWidth(int w) const { return const_cast<AdaptiveGrid*>(this)->layoutFor(w, false); }
QSize AdaptiveGrid::sizeHint() const { return {m_min * 3, heightForWidth(std::max(width(), m_min * 3))}; }
QSize AdaptiveGrid::minimumSizeHint() const { return {m_min, 0}; }
void AdaptiveGrid::resizeEvent(QResizeEvent*) { layoutFor(width(), true); }

}  // namespace qm
