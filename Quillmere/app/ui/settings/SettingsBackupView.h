#pragma once
// The settings window's backup card: export the settings to a file, schedule a file's
// settings for the next launch, cancel that, go back to the settings the last restore
// replaced, open the backup folder. It never changes a setting itself.
#include "app/ui/components/QMSettingsCard.h"
#include <QString>

class QLabel;
class QPushButton;

namespace qm {

class AppModel;
class Dialogs;
class UrlOpener;
class UserDefaults;

class SettingsBackupView : public QMSettingsCard {
    Q_OBJECT
public:
    // The model is read for isBusy only; the notice lives in `defaults`.
    SettingsBackupView(AppModel& model, UserDefaults& defaults, QString supportDirectory, Dialogs& dialogs,
                       UrlOpener& urlOpener, QWidget* parent = nullptr);

    void refresh();
    void exportSettings();
    void importSettings();
    void cancelScheduledRestore();
    void restorePrevious();
    void openBackupFolder();

    bool isPending() const { return m_pending; }
    bool hasPrevious() const { return m_hasPrevious; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Checks the file, asks, checks again and writes it as the pending restore. False when
    // the user declined; throws what the checks or the write throw.
    bool confirmRestore(const QString& path);
    void setNotice(const QString& text);
    void showNotice();

    AppModel& m_model;
    UserDefaults& m_defaults;
    QString m_supportDirectory;
    Dialogs& m_dialogs;
    UrlOpener& m_urlOpener;
    bool m_pending = false;
    bool m_hasPrevious = false;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_previousButton = nullptr;
    QLabel* m_notice = nullptr;
};

}  // namespace qm
