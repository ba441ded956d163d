#pragma once
// An application's name with its shortcut entries, in the caller's order.
#include "suite-ui/VantorShortcutAvailability.h"
#include <vector>

struct VantorPrimaryNavigationContract {
    QString appName;
    std::vector<VantorShortcutAvailability> shortcuts;

    // The first entry for the destination, enabled or not; none when there is none.
    std::optional<VantorShortcutAvailability> shortcut(VantorPrimaryDestination destination) const {
        for (const auto& entry : shortcuts)
            if (entry.destination == destination) return entry;
        return std::nullopt;
    }
};
