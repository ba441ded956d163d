#pragma once
// Running applications from the window manager's client list: one entry per process that owns
// a managed window (_NET_WM_PID), in the client list's order.
#include "platform/RunningApps.h"
#include <memory>

namespace qm {

class X11Desktop;

class X11RunningApps final : public RunningApps {
public:
    X11RunningApps();  // connects to $DISPLAY; without one the desktop is empty
    ~X11RunningApps() override;

    // identifier and processName: the executable's name (/proc/<pid>/comm); localizedName:
    // the title of its first window; windowClass: the WM_CLASS class of that window.
    std::vector<RunningApp> applications() const override;
    std::optional<int64_t> frontmostPid() const override;
    // Sends _NET_ACTIVE_WINDOW for the process's first window; the window manager decides.
    bool activate(int64_t pid) override;
    int64_t ownPid() const override;

private:
    std::unique_ptr<X11Desktop> m_desktop;
};

}  // namespace qm
