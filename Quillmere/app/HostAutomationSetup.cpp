#include "app/HostAutomationSetup.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyEvents.h"

namespace qm {

// Owned together, destroyed after the automation that refers to them.
struct HostAutomationBackends {
    explicit HostAutomationBackends(const ScrivelHostProfile& profile)
        : accessibility(profile.accessibilityCallTimeout), pasteboard(makeQtPasteboard())
    {
    }
    AtspiAccessibility accessibility;
    X11RunningApps apps;
    XTestKeyEvents keys;
    std::unique_ptr<Pasteboard> pasteboard;
    RealSleeper sleeper;
    std::shared_ptr<AccessibilityTrust> trust = std::make_shared<AtspiAccessibilityTrust>();
    std::optional<ScrivelAutomation> automation;
};

HostAutomationSetup HostAutomationSetup::linuxDesktop(ScrivelHostProfile profile, std::function<bool()> isIsolated)
{
    auto backends = std::make_shared<HostAutomationBackends>(profile);
    ScrivelAutomationServices services{backends->accessibility, *backends->trust, backends->apps, *backends->pasteboard,
                                       backends->keys, backends->sleeper, std::move(isIsolated)};
    backends->automation.emplace(std::move(services), std::move(profile));
    auto trust = backends->trust;
    return {trust, std::shared_ptr<ScrivelAutomation>(backends, &*backends->automation)};
}

}  // namespace qm
