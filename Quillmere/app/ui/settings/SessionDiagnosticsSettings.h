#pragma once
// The session diagnostics card ("세션 진단"): the model's report, read afresh for every
// display, copy and export; copied through the clipboard's safe write and saved as UTF-8
// text atomically. The outcome line belongs to the open window.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class AppModel;
class Dialogs;
class Pasteboard;

class SessionDiagnosticsSettings : public QWidget {
    Q_OBJECT
public:
    SessionDiagnosticsSettings(AppModel& model, Dialogs& dialogs, Pasteboard* pasteboard, QWidget* parent = nullptr);
    // The accessory row: "진단 복사" and "진단 내보내기", calling this card.
    QWidget* makeButtons(QWidget* parent);

    void copySessionDiagnostics();
    void exportSessionDiagnostics();
    QPlainTextEdit* report() const { return m_report; }
    QLabel* message() const { return m_message; }
    // Shows the report as the model builds it now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setMessage(const QString& text);
    AppModel& m_model;
    Dialogs& m_dialogs;
    Pasteboard* m_pasteboard;
    QPlainTextEdit* m_report;
    QLabel* m_message;
};

}  // namespace qm
