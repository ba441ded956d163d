#pragma once
// Text size of the header verse under "headerBibleTextSize".
#include "platform/UserDefaults.h"

namespace qm {

class HeaderBibleTextSizePreference {
public:
    static constexpr const char* key = "headerBibleTextSize";
    static constexpr const char* migrationFlagKey = "headerBibleTextSize.default15Migrated";
    static constexpr double defaultSize = 15;
    static constexpr double minimumSize = 13;
    static constexpr double maximumSize = 24;

    // Rounded and clamped to 13...24; 15 when missing or not a finite number. The first
    // call in a store sets the migration flag and turns a stored 13 into 15. Never fails.
    static double load(UserDefaults& defaults);
    // Stores the size rounded half away from zero and clamped to 13...24 (15 when not finite),
    // sets the migration flag, and answers the size stored.
    static double save(double size, UserDefaults& defaults);
};

}  // namespace qm
