#pragma once
// The key an application assigns to a destination, whether it is enabled, and why not.
#include "suite-ui/VantorPrimaryDestination.h"

struct VantorShortcutAvailability {
    VantorPrimaryDestination destination;
    int key;
    bool isEnabled;
    std::optional<QString> conflictDescription;  // absent and empty are different

    bool operator==(const VantorShortcutAvailability&) const = default;
};
