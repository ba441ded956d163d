/*
 * Handles JSON numbers as text: checks their grammar, converts them to an exact int64 or a double,
 * and prints doubles. The conversions expect text that isNumberLiteral() accepts and do not reject
 * other input themselves. Each tries a quick route first and falls back on decompose(), whose
 * digits and exponent show the size of a number without computing it.
 */
#include "JsonNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qm::json::detail {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// value = (negative ? -1 : 1) * digits * 10^exponent, digits without leading or trailing zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
};

// For -12.50e3 the digits are 1250, with two fraction digits and exponent 3. Stripping the last
// zero gives 125 and exponent 4, less the two fraction digits 2, so the value is -125 * 10^2.
Decimal decompose(const QByteArray& s) {
    Decimal d;
    const char* p = s.constData();
    const char* end = p + s.size();
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    int64_t fractionDigits = 0;
    for (; p < end && isDigit(*p); ++p)
        if (!(d.digits.empty() && *p == '0')) d.digits.push_back(*p);
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            if (!(d.digits.empty() && *p == '0')) d.digits.push_back(*p);
            // Counted even when a leading zero is dropped: 0.05 has digits 5 and exponent -2.
            ++fractionDigits;
        }
    }
    int64_t exp = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negExp = false;
        if (p < end && (*p == '+' || *p == '-')) negExp = *p++ == '-';
        for (; p < end && isDigit(*p); ++p)
            if (exp < 1'000'000'000) exp = exp * 10 + (*p - '0');  // saturate; far beyond any double
        if (negExp) exp = -exp;
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++exp;
    }
    d.exponent = exp - fractionDigits;
    return d;
}

}  // namespace

// Returns the length of the literal at p, or 0 when it is malformed, such as a lone minus, 1. or
// 1e. It does not look at what follows: 012 gives 1, and isNumberLiteral() rejects it by comparing
// lengths.
size_t scanNumber(const char* p, const char* end) {
    const char* start = p;
    if (p < end && *p == '-') ++p;
    if (p >= end) return 0;
    if (*p == '0') ++p;
    else if (*p >= '1' && *p <= '9') {
        while (p < end && isDigit(*p)) ++p;
    } else return 0;
    if (p < end && *p == '.') {
        const char* f = ++p;
        while (p < end && isDigit(*p)) ++p;
        if (p == f) return 0;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        const char* e = p;
        while (p < end && isDigit(*p)) ++p;
        if (p == e) return 0;
    }
    return size_t(p - start);
}

bool isNumberLiteral(const QByteArray& s) {
    return !s.isEmpty() && scanNumber(s.constData(), s.constData() + s.size()) == size_t(s.size());
}

// out is written only when the answer is Yes.
Whole wholeValue(const QByteArray& literal, int64_t& out) {
    // Fast path: a plain integer of at most 18 digits always fits.
    const char* p = literal.constData();
    const qsizetype n = literal.size();
    const qsizetype sign = (n > 0 && p[0] == '-') ? 1 : 0;
    if (n - sign > 0 && n - sign <= 18 && std::all_of(p + sign, p + n, isDigit)) {
        int64_t v = 0;
        for (qsizetype i = sign; i < n; ++i) v = v * 10 + (p[i] - '0');
        out = sign ? -v : v;
        return Whole::Yes;
    }
    const Decimal d = decompose(literal);
    if (d.digits.empty()) {
        out = 0;
        return Whole::Yes;
    }
    // Trailing zeros are gone, so a negative exponent means a nonzero digit after the decimal
    // point: 1.50 is 15 * 10^-1, while 1.0 is 1 * 10^0.
    if (d.exponent < 0) return Whole::NotWhole;
    // The sum is the number of digits before the decimal point. Stopping above 19 keeps the value
    // within 128 bits and the loop below short, even for 1e999999999.
    if (int64_t(d.digits.size()) + d.exponent > 19) return Whole::OutOfRange;
    unsigned __int128 v = 0;
    for (char c : d.digits) v = v * 10 + unsigned(c - '0');
    for (int64_t i = 0; i < d.exponent; ++i) v *= 10;
    // The negative side reaches one further: -9223372036854775808 fits, 9223372036854775808 does
    // not.
    const unsigned __int128 limit = d.negative ? (unsigned __int128)(uint64_t(1) << 63)
                                               : (unsigned __int128)std::numeric_limits<int64_t>::max();
    if (v > limit) return Whole::OutOfRange;
    // Negated in 128 bits, since 2^63 has no positive int64 form.
    out = d.negative ? int64_t(-(__int128)v) : int64_t(v);
    return Whole::Yes;
}

double toDouble(const QByteArray& literal) {
    double v = 0;
    const char* b = literal.constData();
    const auto r = std::from_chars(b, b + literal.size(), v);
    if (r.ec == std::errc()) return v;
    // Out of range: decide between overflow and underflow from the decimal magnitude.
    const Decimal d = decompose(literal);
    const double sign = d.negative ? -1.0 : 1.0;
    // No digits before the decimal point means a magnitude below 1, hence underflow: 1e-400 gives
    // 1 - 400 and becomes 0, 1e400 gives 401 and becomes infinity. The sign is kept in both cases.
    if (d.digits.empty() || int64_t(d.digits.size()) + d.exponent <= 0) return sign * 0.0;
    return sign * std::numeric_limits<double>::infinity();
}

QByteArray formatDouble(double d) {
    // The bound is 2^63, which keeps the cast to qlonglong defined. 1000.0 prints as 1000; 1e300
    // goes to to_chars.
    if (std::trunc(d) == d && std::fabs(d) < 9223372036854775808.0) {
        return QByteArray::number(qlonglong(d));
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, int(r.ptr - buf));
}

}  // namespace qm::json::detail
