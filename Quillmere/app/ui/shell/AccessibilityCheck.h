#pragma once
// The platform's current accessibility-trust answer for this process, asked without a
// prompt; the window and the guide refresh the model's flag with it.
#include "app/AppModel.h"

namespace qm {

inline bool currentAccessibilityTrust(const AppModel& model) {
    const auto& trust = model.services().accessibilityTrust;
    return trust && trust->isTrusted(false);
}

}  // namespace qm
