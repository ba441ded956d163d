/*
 * Reads the header verse's fonts, sizes and spacings from the user defaults and brings each number
 * into its range, so that a damaged stored value cannot upset the layout.
 */
#include "church-calendar/HeaderBibleDisplaySettings.h"

#include "platform/UserDefaults.h"
#include <algorithm>
#include <cmath>

namespace qm::HeaderBibleDisplay {

// The finite test comes first because clamping cannot repair a NaN; an infinite size also gives
// 15, not the limit of 36.
double bodySize(double size) { return std::isfinite(size) ? std::clamp(size, 8.0, 36.0) : 15; }
double lineSpacing(double stored) { return std::isfinite(stored) ? std::min(std::max(stored, 0.0), 12.0) : 3; }
double captionSize(double stored, double fallback) {
    // Rounding precedes the clamp: 11.5 becomes 12, and 30 becomes 24.
    return std::isfinite(stored) ? std::clamp(std::round(stored), 10.0, 24.0) : fallback;
}
double metadataSpacing(double stored) { return std::isfinite(stored) ? std::clamp(stored, 0.0, 16.0) : 4; }

Settings read(const UserDefaults& d) {
    Settings s;
    s.fontName = d.stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString());
    s.referenceFontName = d.stringValue(QLatin1String(HeaderBibleKeys::referenceFontName)).value_or(QString());
    s.translationFontName = d.stringValue(QLatin1String(HeaderBibleKeys::translationFontName)).value_or(QString());
    // The value for a missing key matches the one lineSpacing gives for a non-finite number; keep
    // both equal.
    s.lineSpacing = lineSpacing(d.realValue(QLatin1String(HeaderBibleKeys::lineSpacing)).value_or(3));
    s.metadataSpacing = metadataSpacing(d.realValue(QLatin1String(HeaderBibleKeys::metadataSpacing)).value_or(4));
    s.referenceSize = captionSize(d.realValue(QLatin1String(HeaderBibleKeys::referenceTextSize)).value_or(12), 12);
    s.translationSize = captionSize(d.realValue(QLatin1String(HeaderBibleKeys::translationTextSize)).value_or(11), 11);
    return s;
}

}  // namespace qm::HeaderBibleDisplay
