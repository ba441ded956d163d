#pragma once
// The heading bar above the text: rows of heading buttons (장, 절, 항목, 구분) that narrow
// the rows below and ask the reader to scroll to the heading pressed.
#include "doctrine/ScrivelDoctrineNavigationModel.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace qm {

class ScrivelDoctrineNavigationView : public QWidget {
    Q_OBJECT
public:
    using Navigate = std::function<void(const ScrivelDoctrineHeading&)>;
    static constexpr int maximumTitleWidth = 230;

    ScrivelDoctrineNavigationView(ScrivelDoctrineNavigationModel model, Navigate navigate, QWidget* parent = nullptr);
    const ScrivelDoctrineNavigationModel& model() const { return m_model; }
    // The button of a heading in a row (for tests), or null.
    QAbstractButton* button(ScrivelDoctrineNavigationModel::RowKind row, qsizetype headingID) const;

private:
    void rebuild();
    QWidget* makeRow(const ScrivelDoctrineNavigationModel::Row& row);

    ScrivelDoctrineNavigationModel m_model;
    Navigate m_navigate;
    QVBoxLayout* m_layout;
};

}  // namespace qm
