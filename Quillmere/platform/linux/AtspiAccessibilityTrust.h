#pragma once
// Accessibility "trust" on Linux: there is no per-program grant, but the accessibility bus
// must answer and toolkit accessibility must be switched on (org.a11y.Status.IsEnabled),
// or applications publish no widget trees to drive.
#include "platform/AccessibilityTrust.h"

namespace qm {

class AtspiAccessibilityTrust final : public AccessibilityTrust {
public:
    // `prompt` has nothing to ask on Linux; the answer is the same either way.
    bool isTrusted(bool prompt) override;
    // org.a11y.Status.IsEnabled alone: one call on the session bus, no accessibility bus.
    static bool isToolkitAccessibilityEnabled();
};

}
