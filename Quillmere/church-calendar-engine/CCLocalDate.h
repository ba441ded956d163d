#pragma once
// A calendar day without time or zone. Any three integers make a value; whether they form
// a real date is decided where dates enter the engine.
#include <QString>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qm::json {
class JsonNode;
class JsonValue;
}  // namespace qm::json

struct CCLocalDate {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;

    CCLocalDate() = default;
    CCLocalDate(int64_t year, int64_t month, int64_t day) : year(year), month(month), day(day) {}

    // Year, then month, then day.
    auto operator<=>(const CCLocalDate&) const = default;

    // "2026-01-04": the form inside notice ids and messages (year at least four digits).
    QString description() const;
    // "2026.01.04": the form shown to the user.
    QString displayString() const;

    // An object with the number keys "year", "month", "day" (all required).
    static CCLocalDate fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};

size_t qHash(const CCLocalDate& d, size_t seed = 0);

template <> struct std::hash<CCLocalDate> {
    size_t operator()(const CCLocalDate& d) const noexcept { return qHash(d); }
};
