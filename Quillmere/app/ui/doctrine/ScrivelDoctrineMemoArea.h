#pragma once
// The memo keyword area of the reader: a six-column grid of keyword buttons and an add
// button, the entry row for a new keyword, and the hint row with the edit switch. In edit
// mode each button has a delete badge and the buttons reorder by dragging.
#include <QHash>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QLabel;

namespace qm {

class ScrivelOfficialDoctrineReaderModel;

class ScrivelDoctrineMemoArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 6;

    explicit ScrivelDoctrineMemoArea(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent = nullptr);

    // The button of a keyword (for tests and accessibility), or null.
    QPushButton* keywordButton(const QString& keyword) const;
    QPushButton* addButton() const { return m_add; }
    QLineEdit* draftField() const { return m_draft; }
    QPushButton* editButton() const { return m_edit; }

private:
    class Cell;
    void sync();

    ScrivelOfficialDoctrineReaderModel& m_model;
    QGridLayout* m_grid;
    QPushButton* m_add;
    QWidget* m_addCell;
    QWidget* m_entryRow;
    QLineEdit* m_draft;
    QPushButton* m_confirm;
    QLabel* m_hint;
    QPushButton* m_edit;
    QHash<QString, Cell*> m_cells;
};

}  // namespace qm
