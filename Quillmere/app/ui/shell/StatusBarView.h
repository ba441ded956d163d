#pragma once
// The bottom row of the main window: busy indicator, the model's status line, a cancel
// button while work runs, the run-mode badge, the AI elapsed time and the settings button.
#include "app/ui/shell/WindowContext.h"
#include <QWidget>

class QPushButton;
class QLabel;
class VantorActivityIndicator;

namespace qm {

class AIElapsedTimeView;
class StatusLineLabel;

class StatusBarView : public QWidget {
    Q_OBJECT
public:
    StatusBarView(const WindowContext& context, QWidget* parent = nullptr);

    StatusLineLabel* statusLine() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* settingsButton() const { return m_settings; }
    QLabel* badge() const { return m_badge; }
    AIElapsedTimeView* elapsedView() const { return m_elapsed; }
    VantorActivityIndicator* spinner() const { return m_spinner; }

signals:
    void settingsRequested();

private:
    void updateBusy();
    AppModel& m_model;
    VantorActivityIndicator* m_spinner;
    QLabel* m_info;
    StatusLineLabel* m_status;
    QPushButton* m_cancel;
    QLabel* m_badge;
    AIElapsedTimeView* m_elapsed;
    QPushButton* m_settings;
};

}  // namespace qm
