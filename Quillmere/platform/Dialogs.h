#pragma once
// The system's modal file panels. The real ones live with the screens (Qt Widgets); models
// and tests use this interface, with a scripted double in platform/testing.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

struct OpenPanelOptions {
    QStringList allowedSuffixes;       // offered first, e.g. {"json"}
    bool allowsOtherFileTypes = false;
    QString message;                   // shown above the files
    QString prompt;                    // the confirm button's title
};

struct SavePanelOptions {
    QStringList allowedSuffixes;
    QString proposedName;
    QString message;
    QString prompt;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The one file chosen, or nothing when the user cancels.
    virtual std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) = 0;
    virtual std::optional<QString> chooseFileToSave(const SavePanelOptions& options) = 0;
};

}  // namespace qm
