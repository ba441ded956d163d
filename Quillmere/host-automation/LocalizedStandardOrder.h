#pragma once
// The order a file browser shows names in: by the user's language, numbers compared by
// value ("Font2" before "Font10"), letter case only breaking ties.
#include <QString>

namespace qm {

// Negative, zero or positive like strcmp.
int localizedStandardCompare(const QString& a, const QString& b);
inline bool localizedStandardLess(const QString& a, const QString& b) { return localizedStandardCompare(a, b) < 0; }

}  // namespace qm
