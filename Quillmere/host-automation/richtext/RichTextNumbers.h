#pragma once
// Number formatting for the rich-text writers: independent of the process locale (Qt sets
// LC_ALL from the environment, which would turn printf's decimal point into a comma).
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qm::richtext {

// Rounds half away from zero. Values that are not finite count as 0; out-of-range values are
// held to the 64-bit range so the writers never invoke undefined conversions.
inline std::int64_t roundedInteger(double v) {
    if (!std::isfinite(v)) return 0;
    double r = std::round(v);
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

inline QString integerText(std::int64_t v) { return QString::number(v); }

// "%.2f" in the C locale; not-finite values are written as 0.00.
inline QString fixed2(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (res.ec != std::errc()) return QStringLiteral("0.00");
    return QString::fromLatin1(buf, res.ptr - buf);
}

}  // namespace qm::richtext
