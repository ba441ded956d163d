#pragma once
#include <QList>
#include <QWidget>

namespace qm {

// Children are placed row by row in as many columns of at least `minCell` as fit;
// a cell never grows beyond `maxCell`.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(int minCell, int maxCell, int spacing, QWidget* parent = nullptr);
    void clear();
    void add(QWidget* w);
    QList<QWidget*> items() const { return m_items; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int layoutFor(int width, bool apply);
    void scheduleLayout();
    int m_min, m_max, m_spacing;
    bool m_layoutPending = false;
    QList<QWidget*> m_items;
};

}  // namespace qm
