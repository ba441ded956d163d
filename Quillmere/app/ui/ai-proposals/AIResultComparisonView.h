#pragma once
// The sheet in which the user reviews the open AI result: the original and the result side
// by side, for an inline proposal the checklist of its suggestions, and the buttons that
// discard, close, copy and apply. It keeps nothing of its own: everything is read from the
// model whenever it changes, and every action is a call on the model.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace qm {

class AppModel;
class AttributedText;
class QMSectionHeading;
struct AISuggestionSelection;

class AIResultComparisonView : public QWidget {
    Q_OBJECT
    // The most the screen leaves for the sheet (none: unbounded); its sizes keep within it.
    Q_PROPERTY(QSize screenRoom READ screenRoom WRITE setScreenRoom)
public:
    explicit AIResultComparisonView(AppModel& model, QWidget* parent = nullptr);

    static constexpr int sheetWidth = 860;
    static constexpr int sheetHeightWithSuggestions = 700;
    static constexpr int sheetHeight = 560;

    QSize screenRoom() const { return m_screenRoom; }
    void setScreenRoom(QSize room);

    // The open proposal was made for a selection the user reviewed, and goes onto it.
    bool usesCurrentSelection() const;

    QMSectionHeading* heading() const { return m_heading; }
    QWidget* suggestionBlock() const { return m_checklist; }
    QLabel* suggestionCount() const { return m_count; }
    QLabel* suggestionNote() const { return m_selectionNote; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* deselectAllButton() const { return m_deselectAll; }
    QList<QCheckBox*> suggestionToggles() const { return m_toggles; }
    QLabel* wholeResultNote() const { return m_wholeNote; }
    QWidget* originalColumn() const { return m_originalColumn; }
    QTextEdit* originalText() const { return m_originalText; }
    QTextEdit* resultText() const { return m_resultText; }
    QPushButton* discardButton() const { return m_discard; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* applyButton() const { return m_apply; }

    // Fills a text view with the runs of `text` and their formats, character by character
    // as they stand; nothing of it is read as markup.
    static void showAttributedText(QTextEdit* view, const AttributedText& text);

signals:
    // The sheet asked to be closed (its dialog, when it sits in one, is closed too).
    void dismissed();

private:
    void refresh();
    void rebuildRows(const AISuggestionSelection& selection);
    void dismiss();
    void apply();

    AppModel& m_model;
    QMSectionHeading* m_heading;
    QWidget* m_checklist;
    QLabel* m_count;
    QPushButton* m_selectAll;
    QPushButton* m_deselectAll;
    QWidget* m_rows;
    QVBoxLayout* m_rowLayout;
    QList<QCheckBox*> m_toggles;
    QString m_rowsKey;  // the suggestions the rows were built for
    bool m_rowsBuilt = false;
    QLabel* m_selectionNote;
    QLabel* m_wholeNote;
    QWidget* m_originalColumn;
    QTextEdit* m_originalText;
    QTextEdit* m_resultText;
    QPushButton* m_discard;
    QPushButton* m_close;
    QPushButton* m_copy;
    QPushButton* m_apply;
    QSize m_screenRoom;
};

}  // namespace qm
