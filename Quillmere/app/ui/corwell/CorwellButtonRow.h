#pragma once
// Two groups of buttons in one row when the width allows, else the first group above the
// second, both leading-aligned.
#include <QWidget>
#include <vector>

class QBoxLayout;
class QHBoxLayout;

namespace qm {

class CorwellButtonRow : public QWidget {
    Q_OBJECT
public:
    CorwellButtonRow(const std::vector<QWidget*>& first, const std::vector<QWidget*>& second, int spacing,
                     QWidget* parent = nullptr);
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    QBoxLayout* m_outer;
    QWidget* m_first;
    QWidget* m_second;
};

}  // namespace qm
