#pragma once
// The host automation over this desktop's real services: AT-SPI, the window manager's
// client list, XTest keys and the X11 clipboard, for the host profile chosen by
// configuration. Building it never blocks and needs no accessibility bus: without one the
// operations report that accessibility is unavailable.
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelHostProfileConfig.h"
#include <functional>
#include <memory>

namespace qm {

struct HostAutomationBackends;

struct HostAutomationSetup {
    // When the backends connect to the accessibility bus and the X server.
    enum class Connect {
        now,
        // On prepare() or on their first call, whichever comes first: the program's start
        // does not wait for them. Until then the trust is the bus's own answer.
        onPrepare,
    };

    std::shared_ptr<AccessibilityTrust> trust;
    // Shares ownership of the backends it drives.
    std::shared_ptr<ScrivelAutomation> automation;
    // Connects the backends that have not connected yet; never blocks on the host.
    std::function<void()> prepare;
    // The running applications the automation activates the host through (shares ownership
    // of the backends too).
    std::shared_ptr<RunningApps> apps;

    // Over the real backends; isIsolated tells whether this run must leave the host alone.
    static HostAutomationSetup linuxDesktop(ScrivelHostProfile profile, std::function<bool()> isIsolated = {},
                                            Connect connect = Connect::now);
};

}  // namespace qm
