#pragma once
// A segmented picker: a row of joined exclusive buttons, one per choice, each carrying an
// integer id. Reports a choice the user made; setCurrent only shows one.
#include <QWidget>

class QButtonGroup;
class QAbstractButton;

namespace qm {

class QMSegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit QMSegmentedPicker(const QString& accessibleName, QWidget* parent = nullptr);
    void addSegment(const QString& text, int id);
    void setCurrent(int id);
    int current() const;
    QAbstractButton* segment(int id) const;
    QButtonGroup* group() const { return m_group; }

signals:
    void chosen(int id);

private:
    QButtonGroup* m_group;
};

}  // namespace qm
