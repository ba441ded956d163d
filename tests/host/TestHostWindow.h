#pragma once
#include <QMainWindow>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class RichPasteEdit;

// The test host's document window: a toolbar with "붙이기" / "복사하기" and a line-spacing
// field ("줄 간격", a "%" label, a preset pop-up and a stepper), above one rich editor.
// The field shows the proportional line height of the paragraph at the cursor.
//
// Made as hard as LibreOffice Writer on request: a side panel of buttons published before
// the editor, so that a breadth-first search of the window meets hundreds of elements before
// the editor (as a search of Writer's window meets its menus, toolbars and sidebar first).
//
// Or published as LibreOffice publishes the document it was started with before anything
// listened on the accessibility bus: the editor's ancestors lead up to a second, parentless
// frame (same role and name as the window, 25 px shorter), while the application lists the
// window.
struct TestHostLayout {
    int defaultLineSpacing = 160;
    int panelButtons = 0;
    bool detachedFrame = false;
};

class TestHostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TestHostWindow(const TestHostLayout& layout, QWidget* parent = nullptr);

    RichPasteEdit* editor() const { return m_editor; }
    // Whole document as HTML (paragraph and character formats included).
    QString documentHtml() const;
    // Replaces the text and selects [from, to) in document positions (UTF-16 code units).
    void setInitialText(const QString& text, int from, int to);
    // Sets the characters from:to in bold (the selection stays).
    void setBold(int from, int to);

private:
    void showCurrentLineSpacing();
    void applyLineSpacing(int percent);

    RichPasteEdit* m_editor = nullptr;
    QLineEdit* m_spacingField = nullptr;
    QComboBox* m_spacingPresets = nullptr;
    QSpinBox* m_spacingStepper = nullptr;
    int m_defaultLineSpacing = 160;
};
