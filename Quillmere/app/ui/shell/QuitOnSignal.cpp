#include "app/ui/shell/QuitOnSignal.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qm {
namespace {
int g_pipe[2] = {-1, -1};
// How long an orderly quit may take before the process is ended as the signal asked.
constexpr unsigned kQuitSeconds = 10;

// The termination the first signal asked for, now: the default action of SIGTERM.
void onQuitOverdue(int) {
    ::signal(SIGTERM, SIG_DFL);
    ::raise(SIGTERM);
}

// Only async-signal-safe work here: the byte wakes the notifier on the main thread, and the
// alarm ends the process if the main thread never gets to it.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_pipe[1], &byte, 1);
    ::alarm(kQuitSeconds);
}
}  // namespace

void quitApplicationOnTerminationSignals() {
    if (g_pipe[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte;
        [[maybe_unused]] auto n = ::read(g_pipe[0], &byte, 1);
        notifier->setEnabled(false);
        // exit, not quit: quit first asks the windows to close, and a window may ask the user.
        QCoreApplication::exit(0);
    });
    struct sigaction overdue {};
    overdue.sa_handler = onQuitOverdue;
    sigemptyset(&overdue.sa_mask);
    ::sigaction(SIGALRM, &overdue, nullptr);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal takes the default action and ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}
}  // namespace qm
