#pragma once
// The host automation over this desktop's real services: AT-SPI, the window manager's
// client list, XTest keys and the X11 clipboard, for the host profile chosen by
// configuration. Building it never blocks and needs no accessibility bus: without one the
// operations report that accessibility is unavailable.
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelHostProfileConfig.h"
#include <memory>

namespace qm {

struct HostAutomationBackends;

struct HostAutomationSetup {
    std::shared_ptr<AccessibilityTrust> trust;
    // Shares ownership of the backends it drives.
    std::shared_ptr<ScrivelAutomation> automation;

    // Over the real backends; isIsolated tells whether this run must leave the host alone.
    static HostAutomationSetup linuxDesktop(ScrivelHostProfile profile, std::function<bool()> isIsolated = {});
};

}  // namespace qm
