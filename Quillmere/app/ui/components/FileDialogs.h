#pragma once
// The file panels over QFileDialog, modal to the application's active window.
#include "platform/Dialogs.h"

namespace qm {

class FileDialogs : public Dialogs {
public:
    std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) override;
    std::optional<QString> chooseFileToSave(const SavePanelOptions& options) override;
};

}  // namespace qm
