#pragma once
// Lays cell widgets out on a grid of equal columns (at least 100 wide) and rows (at least 32
// high) that grow to fit their cells; a cell spanning n rows asks each of them for 1/n of its
// height. Without a width to fill (a horizontal scroller) it plans for 600.
#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"

#include <QLayout>
#include <functional>
#include <vector>

namespace doctrine {

class DoctrineSpannedTableLayout : public QLayout {
public:
    static constexpr double minimumColumnWidth = 100;
    static constexpr double minimumRowHeight = 32;
    static constexpr double unproposedWidth = 600;

    struct Metrics {
        std::vector<double> rowHeights;
        double columnWidth = 0;
        int64_t columnCount = 1;
        double width() const { return columnWidth * double(columnCount); }
        double height() const;
        bool operator==(const Metrics&) const = default;
    };
    // heightOf(i, w): the height cell i needs at width w.
    static Metrics metrics(double width, const std::vector<DoctrineTablePlacement>& cells,
                           const std::function<double(size_t, double)>& heightOf);

    explicit DoctrineSpannedTableLayout(std::vector<DoctrineTablePlacement> cells, QWidget* parent = nullptr);
    ~DoctrineSpannedTableLayout() override;

    const std::vector<DoctrineTablePlacement>& cells() const { return m_cells; }
    Metrics metricsFor(double width) const;

    // Cell widgets are added in placement order.
    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    std::vector<DoctrineTablePlacement> m_cells;
    std::vector<QLayoutItem*> m_items;
    mutable double m_cachedWidth = -1;
    mutable Metrics m_cached;
};

}  // namespace doctrine
