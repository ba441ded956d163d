/*
 * Rounds and bounds the size on reading as well as on writing, so an odd stored value is corrected
 * for the caller without being rewritten.
 */
#include "settings/HeaderBibleTextSizePreference.h"

#include <algorithm>
#include <cmath>

namespace qm {

double HeaderBibleTextSizePreference::load(UserDefaults& defaults) {
    const QString k = QLatin1String(key);
    if (!defaults.boolValue(QLatin1String(migrationFlagKey)).value_or(false)) {
        // Set before the value is looked at, so 13 becomes 15 at most once; a 13 chosen later
        // stays, since save() sets the flag too.
        defaults.set(QLatin1String(migrationFlagKey), true);
        const auto stored = defaults.realValue(k);
        if (stored && *stored == minimumSize) return save(defaultSize, defaults);
    }
    const auto stored = defaults.realValue(k);
    if (!stored || !std::isfinite(*stored)) return defaultSize;
    return std::clamp(std::round(*stored), minimumSize, maximumSize);
}

double HeaderBibleTextSizePreference::save(double size, UserDefaults& defaults) {
    // Finiteness is tested first because clamping would let a NaN through.
    const double normalised = std::isfinite(size) ? std::clamp(std::round(size), minimumSize, maximumSize) : defaultSize;
    defaults.set(QLatin1String(key), normalised);
    defaults.set(QLatin1String(migrationFlagKey), true);
    return normalised;
}

}  // namespace qm
