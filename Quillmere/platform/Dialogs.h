#pragma once
// The system's modal file panels and alerts. The real ones live with the screens (Qt Widgets); models
// and tests use this interface, with a scripted double in platform/testing.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

struct OpenPanelOptions {
    QStringList allowedSuffixes;                // offered first, e.g. {"json"}
    QString typeName = QStringLiteral("JSON");  // names the suffixes in the panel's filter
    bool allowsOtherFileTypes = false;
    QString message;  // shown above the files
    QString prompt;   // the confirm button's title
};

struct SavePanelOptions {
    QStringList allowedSuffixes;
    QString typeName = QStringLiteral("JSON");
    QString proposedName;
    QString message;
    QString prompt;
};

// A modal question with a default button and a cancel button.
struct AlertOptions {
    QString message;          // the question, in bold
    QString informativeText;  // what answering it does
    QString defaultButton;    // the first button, chosen by Return
    QString cancelButton;     // chosen by Esc
    // The first button deletes or replaces something: it is marked destructive, listed after
    // "취소", and Return does not choose it.
    bool destructive = false;
};

// A question with a second way forward besides the default one (e.g. "다른 파일 선택…").
struct ChoiceAlertOptions {
    AlertOptions alert;   // its default and cancel buttons as above (never destructive)
    QString otherButton;  // between the two
};
enum class AlertChoice { defaultButton,
                         otherButton,
                         cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The one file chosen, or nothing when the user cancels.
    virtual std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) = 0;
    virtual std::optional<QString> chooseFileToSave(const SavePanelOptions& options) = 0;
    // True only when the user chose the default button.
    virtual bool runAlert(const AlertOptions& options) = 0;
    virtual AlertChoice runChoiceAlert(const ChoiceAlertOptions& options) = 0;
};

}  // namespace qm
