#pragma once
// The first-run guide sheet: three pages on connecting to the host, a first try with a
// copy of a document and the optional AI connection. Every way out goes through
// `finish`; true asks for the settings afterwards. Escape finishes with false; Return
// goes to the next page, and on the last page finishes with false.
#include "app/ui/shell/WindowContext.h"
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace qm {

class FirstRunGuide : public QDialog {
    Q_OBJECT
public:
    FirstRunGuide(const WindowContext& context, QStringList titles, std::function<void(bool openSettings)> finish,
                  QWidget* parent = nullptr);

    int step() const { return m_step; }
    void setStep(int step);

    QPushButton* laterButton() const { return m_later; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* openSettingsButton() const { return m_openSettings; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* systemSettingsButton() const { return m_systemSettings; }
    QPushButton* recheckButton() const { return m_recheck; }
    QLabel* counter() const { return m_counter; }
    QLabel* trustLabel() const { return m_trustText; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makePage0();
    QWidget* makePage1();
    QWidget* makePage2();
    void refreshTrust();
    void updateTrustLabel();

    WindowContext m_context;
    AppModel& m_model;
    QStringList m_titles;
    std::function<void(bool)> m_finish;
    int m_step = 0;
    QLabel* m_counter;
    QLabel* m_title;
    QStackedWidget* m_pages;
    QLabel* m_trustIcon = nullptr;
    QLabel* m_trustText = nullptr;
    QPushButton* m_systemSettings = nullptr;
    QPushButton* m_recheck = nullptr;
    QPushButton* m_later;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_openSettings;
    QPushButton* m_start;
};

}  // namespace qm
