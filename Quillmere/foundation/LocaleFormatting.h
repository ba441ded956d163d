#pragma once
// Comparison and number formatting in the user's current locale (ICU's default locale,
// taken from the environment), for text tools that follow the user's conventions.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace qm::text {

// The order a file browser lists names in: the current locale's collation, letter case
// ignored, runs of digits compared by value ("2" before "10"). One collator per object;
// not for concurrent use.
class LocalizedStandardCollator {
public:
    LocalizedStandardCollator();
    ~LocalizedStandardCollator();
    LocalizedStandardCollator(const LocalizedStandardCollator&) = delete;
    LocalizedStandardCollator& operator=(const LocalizedStandardCollator&) = delete;

    // Keys compare bytewise as their texts compare.
    QByteArray sortKey(const QString& s) const;
    int compare(const QString& a, const QString& b) const;  // negative, zero or positive

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// An integer with the current locale's digit grouping ("125,000" in ko_KR).
QString formatGroupedInteger(int64_t value);
// A decimal number with the current locale's grouping, at most maxFractionDigits fraction
// digits (rounded half to even) and no trailing zeros; negative zero is written as zero.
QString formatDecimal(double value, int maxFractionDigits);

}  // namespace qm::text
