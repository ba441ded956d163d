#pragma once
// Readable gtest output for Qt strings and UTF-16 ranges.
#include "foundation/Text.h"

#include <QByteArray>
#include <QString>
#include <ostream>

#include "TestSupport.h"  // PrintTo for QString
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qm::text {
inline void PrintTo(const Utf16Range& r, std::ostream* os) { *os << '{' << r.location << ", " << r.length << '}'; }
}  // namespace qm::text
