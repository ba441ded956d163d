#pragma once
// The top of the reader's part list: the "조문 검색" and "메모" switches and, while searching,
// the search box with its counter and the previous and next buttons.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qm {

class ScrivelOfficialDoctrineReaderModel;

class ScrivelDoctrineSearchTools : public QWidget {
    Q_OBJECT
public:
    explicit ScrivelDoctrineSearchTools(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QLabel* counter() const { return m_counter; }
    QToolButton* previousButton() const { return m_previous; }
    QPushButton* searchToggle() const { return m_searchToggle; }
    QPushButton* memoToggle() const { return m_memoToggle; }
    QToolButton* nextButton() const { return m_next; }

private:
    void sync();
    ScrivelOfficialDoctrineReaderModel& m_model;
    QPushButton* m_searchToggle;
    QPushButton* m_memoToggle;
    QWidget* m_box;
    QLineEdit* m_field;
    QLabel* m_counter;
    QToolButton* m_previous;
    QToolButton* m_next;
};

}  // namespace qm
