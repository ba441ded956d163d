#pragma once
// The chooser of the Codex program over QFileDialog: a modal window with the title, the
// message above the files, and one existing file to choose.
#include "app/ChatGPTExecutableChooser.h"
#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

namespace qm {

class ChatGPTExecutableFileDialog : public ChatGPTExecutableChooser {
public:
    std::optional<QString> chooseExecutable(const QString& title, const QString& message) override;

    // The window, not yet shown, and the file panel inside it (tests look at both).
    static std::unique_ptr<QDialog> make(const QString& title, const QString& message, QWidget* parent);
    static QFileDialog* panel(QDialog& dialog);
};

}  // namespace qm
