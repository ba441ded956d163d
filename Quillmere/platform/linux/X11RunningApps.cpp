/*
 * Builds the list of running applications by grouping the client windows of X11Desktop by process
 * id, and adds the executable's name from /proc. The desktop is opened once in the constructor and
 * may be null; then the list is empty, no process is frontmost and activation fails.
 */
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/X11Desktop.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace qm {

namespace {
// The kernel's name of the executable (at most 15 bytes, so a small read suffices).
QString processName(int64_t pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // The entry vanishes with its process, so a failed open gives an empty name.
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}
}  // namespace

X11RunningApps::X11RunningApps() : m_desktop(X11Desktop::open()) {}
X11RunningApps::~X11RunningApps() = default;

std::vector<RunningApp> X11RunningApps::applications() const {
    std::vector<RunningApp> apps;
    if (!m_desktop) return apps;
    const auto active = m_desktop->activeWindow();
    const auto activePid = active ? m_desktop->windowPid(*active) : std::nullopt;
    for (X11Desktop::Window w : m_desktop->clientWindows().value_or(std::vector<X11Desktop::Window>{})) {
        const auto pid = m_desktop->windowPid(w);
        if (!pid) continue;
        // A process's later windows are skipped, so title and class come from its first window in
        // the client list.
        if (std::any_of(apps.begin(), apps.end(), [&](const RunningApp& a) { return a.pid == *pid; })) continue;
        RunningApp app;
        app.pid = *pid;
        app.processName = processName(*pid);
        app.identifier = app.processName;
        app.localizedName = m_desktop->windowTitle(w).value_or(QString());
        if (const auto cls = m_desktop->windowClass(w)) app.windowClass = cls->className;
        // Without an active window activePid is absent and compares unequal to every pid.
        app.isActive = activePid == *pid;
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH counts as
        // terminated; EPERM means it exists under another user.
        app.isTerminated = ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
        apps.push_back(std::move(app));
    }
    return apps;
}

std::optional<int64_t> X11RunningApps::frontmostPid() const {
    if (!m_desktop) return std::nullopt;
    const auto active = m_desktop->activeWindow();
    if (!active) return std::nullopt;
    const auto pid = m_desktop->windowPid(*active);
    return pid ? std::optional<int64_t>(*pid) : std::nullopt;
}

bool X11RunningApps::activate(int64_t pid) {
    if (!m_desktop) return false;
    // The window the user last had in front, as bringing an application forward does.
    const auto window = m_desktop->topWindowOfPid(static_cast<int>(pid));
    // False when the process has no client window; otherwise the result says whether the request
    // was sent.
    return window && m_desktop->requestActivation(*window);
}

int64_t X11RunningApps::ownPid() const { return ::getpid(); }

}  // namespace qm
