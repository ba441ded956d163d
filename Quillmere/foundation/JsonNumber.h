#pragma once
// Exact handling of JSON number literals (internal to the JSON reader and writer).
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace qm::json::detail {

// Length of the longest RFC 8259 number at p (0 when none starts there).
size_t scanNumber(const char* p, const char* end);
bool isNumberLiteral(const QByteArray& s);

enum class Whole { Yes,
                   NotWhole,
                   OutOfRange };
// Exact: "1.0", "1e2" and "-0" are whole; "1.5" is not; beyond int64 is out of range.
Whole wholeValue(const QByteArray& literal, int64_t& out);
// Nearest double; +-inf on overflow, +-0 on underflow.
double toDouble(const QByteArray& literal);
// Integer text when whole and within int64, else the shortest round-trip form.
QByteArray formatDouble(double d);

}  // namespace qm::json::detail
