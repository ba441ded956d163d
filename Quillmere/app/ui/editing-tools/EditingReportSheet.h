#pragma once
// The report of a reporting tool (the model's editingReportTitle and editingReportBody): the
// catalogue title, the report as selectable plain text, "결과 복사" and "닫기" (Escape).
// Closing in any way clears the model's showEditingReport.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class AppModel;
class Pasteboard;

class EditingReportSheet : public QDialog {
    Q_OBJECT
public:
    // Without a pasteboard "결과 복사" reports a failed copy.
    EditingReportSheet(AppModel& model, Pasteboard* pasteboard, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QPlainTextEdit* body() const { return m_body; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* closeButton() const { return m_close; }

    void copyReport();

protected:
    void done(int result) override;

private:
    void refresh();

    AppModel& m_model;
    Pasteboard* m_pasteboard;
    QLabel* m_title;
    QPlainTextEdit* m_body;
    QPushButton* m_copy;
    QPushButton* m_close;
};

}  // namespace qm
