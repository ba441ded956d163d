#pragma once
// The tool grid's layout: as many columns of at least 300 points as the width takes, 12
// between columns and rows, sharing the width equally; each card at the top of its row.
#include <QLayout>
#include <QList>

namespace qm {

class EditingToolGridLayout : public QLayout {
    Q_OBJECT
public:
    explicit EditingToolGridLayout(QWidget* parent = nullptr);
    ~EditingToolGridLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    // Takes every item out without deleting the widgets.
    void clear();
    // The columns at the width last laid out.
    int columns() const { return m_columns; }

private:
    int arrange(const QRect& rect, bool apply);
    QList<QLayoutItem*> m_items;
    int m_columns = 1;
};

}  // namespace qm
