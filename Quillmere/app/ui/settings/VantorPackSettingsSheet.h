#pragma once
// The data pack sheet of the settings window: whether a pack is installed, importing a pack
// file and removing the installed pack, with the model's progress and outcome. The work is
// the model's; closing the sheet does not stop it, and its outcome waits in the model's
// message for the next opening.
#include <QWidget>

class QLabel;
class QPushButton;

namespace qm {

class AppModel;
class Dialogs;

class VantorPackSettingsSheet : public QWidget {
    Q_OBJECT
public:
    VantorPackSettingsSheet(AppModel& model, Dialogs& dialogs, QWidget* parent = nullptr);

    static constexpr int sheetWidth = 530;
    QLabel* installed() const { return m_installed; }
    QWidget* removing() const { return m_removing; }
    QWidget* importing() const { return m_importing; }
    QLabel* message() const { return m_message; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void closeRequested();

private:
    void reload();
    void chooseAndImport();
    void confirmAndRemove();
    AppModel& m_model;
    Dialogs& m_dialogs;
    QWidget* m_installedRow = nullptr;
    QLabel* m_installed = nullptr;
    QWidget* m_removing = nullptr;
    QWidget* m_importing = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace qm
