#pragma once
// The file panels over QFileDialog and alerts over QMessageBox, modal to the application's
// active window.
#include "platform/Dialogs.h"

namespace qm {

class FileDialogs : public Dialogs {
public:
    std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) override;
    std::optional<QString> chooseFileToSave(const SavePanelOptions& options) override;
    bool runAlert(const AlertOptions& options) override;
    AlertChoice runChoiceAlert(const ChoiceAlertOptions& options) override;
};

}  // namespace qm
