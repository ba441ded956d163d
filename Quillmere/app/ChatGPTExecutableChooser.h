#pragma once
// The modal chooser of the Codex program the ChatGPT account runs through: one existing
// file. The real one is a file dialog with the screens; tests script it.
#include <QString>
#include <optional>

namespace qm {

class ChatGPTExecutableChooser {
public:
    virtual ~ChatGPTExecutableChooser() = default;
    // The chosen file's path, or nothing when the user cancels.
    virtual std::optional<QString> chooseExecutable(const QString& title, const QString& message) = 0;
};

}  // namespace qm
