#pragma once
// A doctrine table: cells placed on the spanned grid inside a horizontal scroller, a search hit
// marked in the cell that its source row and column name.
#include "doctrine-core/SearchMatchLocation.h"
#include "doctrine-core/TableContent.h"
#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"

#include <QScrollArea>
#include <optional>
#include <vector>

namespace doctrine {

class DoctrineTableCellView;

class DoctrineTableView : public QScrollArea {
    Q_OBJECT
public:
    DoctrineTableView(TableContent table, double size, std::optional<SearchMatchLocation> match,
                      QWidget* parent = nullptr);

    void setMatch(std::optional<SearchMatchLocation> match);
    const std::vector<DoctrineTablePlacement>& placements() const { return m_placements; }
    const std::vector<DoctrineTableCellView*>& cellViews() const { return m_cells; }

    // "N행 M열, " and the text, N and M counted from 1.
    static QString cellAccessibleName(const DoctrineTablePlacement& placement, const QString& text);
    // The range to mark in the cell at this source position, if the match is a cell hit there.
    static std::optional<TextOffsetRange> cellRange(const std::optional<SearchMatchLocation>& match, int64_t sourceRow,
                                                    int64_t sourceColumn);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TableContent m_table;
    std::vector<DoctrineTablePlacement> m_placements;
    std::vector<DoctrineTableCellView*> m_cells;
    QWidget* m_grid;
};

}  // namespace doctrine
