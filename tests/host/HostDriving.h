#pragma once
// What the programs that drive the configured host by hand share: the start (the text
// argument, the host profile from QUILLMERE_HOST_PROFILE or the configuration file, the
// desktop's real services, the host's window found), printing, selecting over AT-SPI and
// reading the host's focused text back.
#include "app/HostAutomationSetup.h"
#include "foundation/Async.h"

#include <QString>
#include <optional>

namespace qm::hostdriving {

struct DrivenHost {
    QString text;   // the program's argument
    HostAutomationSetup setup;
    ScrivelAutomation::Target target;
};

// After the QApplication: the host found, or the exit status (2 without the text argument,
// 3 when the host is not among the desktop's windows within half a minute).
std::optional<DrivenHost> findHost(const char* program, int& status);

void say(const QString& line);
// Lets events run for about this long.
void pump(int ms);
// Selects the last occurrence of the text in the host's focused editor.
Task<bool> selectInHost(ScrivelAutomation& automation, int64_t pid, QString text);
// The first text below the focused element of the host's active window, or why there is none.
QString focusedText(int pid);

}  // namespace qm::hostdriving
