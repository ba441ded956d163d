#pragma once
// The line under the preview while the sermon data loads (progress and "취소") or after
// the load failed or was cancelled (the reason and "다시 시도"); hidden once the data is ready.
#include "app/ui/sermon/SermonScreenActions.h"
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class AppModel;

class SermonLoadingNotice : public QWidget {
    Q_OBJECT
public:
    SermonLoadingNotice(AppModel& model, const SermonScreenActions& actions, QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    const SermonScreenActions m_actions;
    QProgressBar* m_progress;
    QLabel* m_text;
    QPushButton* m_button;
};

}  // namespace qm
