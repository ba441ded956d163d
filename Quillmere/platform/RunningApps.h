#pragma once
// The running applications of the desktop session, the frontmost one, and activation.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

struct RunningApp {
    int64_t pid = 0;
    QString identifier;     // bundle-id-like: desktop file id or process name
    QString processName;    // the executable's name
    QString localizedName;  // the name shown to the user (window title owner)
    QString windowClass;    // WM_CLASS class of its main window
    bool isActive = false;  // owns the active window
    bool isTerminated = false;

    bool operator==(const RunningApp&) const = default;
};

class RunningApps {
public:
    virtual ~RunningApps() = default;
    // In the window system's order; asked afresh on every call (never cached).
    virtual std::vector<RunningApp> applications() const = 0;
    virtual std::optional<int64_t> frontmostPid() const = 0;
    // Asks the window manager to raise and focus the application; true when the request was accepted.
    virtual bool activate(int64_t pid) = 0;
    virtual int64_t ownPid() const = 0;

    bool isOwnAppActive() const { return frontmostPid() == ownPid(); }
};

}  // namespace qm
