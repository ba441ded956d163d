#include "app/ui/editing-tools/EditingToolGridLayout.h"

#include "editing-tools/EditingToolSearch.h"

#include <QWidget>
#include <algorithm>

namespace qm {

namespace {

// A card holds the screen's common height as its fixed height: that is its height at any
// width, found without laying its content out (which every arrangement would do for every
// card again).
int toolGridItemHeight(QLayoutItem* item, int width) {
    if (const QWidget* w = item->widget(); w && !item->isEmpty() && w->minimumHeight() == w->maximumHeight())
        return w->minimumHeight();
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

}  // namespace

EditingToolGridLayout::EditingToolGridLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

EditingToolGridLayout::~EditingToolGridLayout() {
    qDeleteAll(m_items);
}

void EditingToolGridLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

QLayoutItem* EditingToolGridLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void EditingToolGridLayout::clear() {
    qDeleteAll(m_items);  // the items only, not their widgets
    m_items.clear();
    invalidate();
}

QSize EditingToolGridLayout::sizeHint() const {
    const int width = EditingToolSearch::minimumColumnWidth;
    return {width, heightForWidth(width)};
}

QSize EditingToolGridLayout::minimumSize() const {
    // Narrower than one column squeezes the cards rather than scrolling sideways.
    return {0, 0};
}

int EditingToolGridLayout::heightForWidth(int width) const {
    return const_cast<EditingToolGridLayout*>(this)->arrange(QRect(0, 0, width, 0), false);
}

void EditingToolGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int EditingToolGridLayout::arrange(const QRect& rect, bool apply) {
    const int gap = EditingToolSearch::columnSpacing;
    const int columns = EditingToolSearch::columnCount(rect.width());
    if (apply) m_columns = columns;
    const int columnWidth = std::max(1, (rect.width() - gap * (columns - 1)) / columns);
    int y = rect.top();
    int height = 0;
    for (int start = 0; start < m_items.size(); start += columns) {
        int rowHeight = 0;
        const int end = std::min<int>(start + columns, int(m_items.size()));
        for (int i = start; i < end; ++i) {
            QLayoutItem* item = m_items[i];
            const int h = toolGridItemHeight(item, columnWidth);
            rowHeight = std::max(rowHeight, h);
            if (apply) {
                const int x = rect.left() + (i - start) * (columnWidth + gap);
                item->setGeometry(QRect(x, y, columnWidth, h));
            }
        }
        y += rowHeight + gap;
        height += rowHeight + (start > 0 ? gap : 0);
    }
    return height;
}

}  // namespace qm
