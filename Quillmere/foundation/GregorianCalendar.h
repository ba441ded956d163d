#pragma once
// Gregorian calendar arithmetic in one time zone (ICU), the user's current one unless a
// zone is named. Moments are QDateTime values; a day is represented by its first moment.
// Every answer is optional: a calendar step that yields no date gives none.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct CalendarDay {
    int year = 0;
    int month = 0;    // 1 to 12
    int day = 0;      // 1 to 31
    int weekday = 0;  // 1 = Sunday … 7 = Saturday
    bool operator==(const CalendarDay&) const = default;
};

class GregorianCalendar {
public:
    GregorianCalendar() = default;  // the current time zone
    explicit GregorianCalendar(QByteArray zoneId) : m_zone(std::move(zoneId)) {}

    // The first moment of the day y-m-d, computed leniently (2026-02-30 rolls over into March;
    // callers that need an existing day compare the components read back).
    std::optional<QDateTime> startOfDay(int64_t year, int64_t month, int64_t day) const;
    std::optional<QDateTime> startOfDay(const QDateTime& moment) const;
    std::optional<CalendarDay> day(const QDateTime& moment) const;
    // Calendar days (or months, the day clamped to a shorter month's end) added to a moment.
    std::optional<QDateTime> addingDays(const QDateTime& moment, int days) const;
    std::optional<QDateTime> addingMonths(const QDateTime& moment, int months) const;
    // The first moment of the month holding the moment, and of the month after it.
    std::optional<std::pair<QDateTime, QDateTime>> monthInterval(const QDateTime& moment) const;
    // Whole years from one moment to a later one.
    std::optional<int64_t> yearsBetween(const QDateTime& from, const QDateTime& to) const;
    // The moment written with an ICU date pattern in the given locale ("yyyy년 MM월 dd일 EEEE").
    std::optional<QString> format(const QDateTime& moment, const QString& pattern, const char* locale) const;

private:
    QByteArray m_zone;  // empty: the current time zone
};

}  // namespace qm
