/*
 * Converts between instants and calendar days by first moving the instant into the engine's zone,
 * so the date read is the local one and not the UTC one. The startOfDay that takes a CCLocalDate
 * is the checked way in; isValid and sundaysOf rest on it.
 */
#include "CCGregorianCalendar.h"
#include <limits>

std::optional<QDateTime> CCGregorianCalendar::startOfDay(const CCLocalDate& d) const {
    // QDate takes int fields: a year of 2^32 + 2026 must not wrap round to 2026.
    if (d.year < 1 || d.year > std::numeric_limits<int>::max()) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
    const QDate date(int(d.year), int(d.month), int(d.day));
    if (!date.isValid()) return std::nullopt;
    const QDateTime start = date.startOfDay(m_zone);
    // The start must read back as the same local date, so a day for which the zone yields no such
    // start is refused.
    if (!start.isValid() || localDate(start) != d) return std::nullopt;
    return start;
}

CCLocalDate CCGregorianCalendar::localDate(const QDateTime& instant) const {
    const QDate date = instant.toTimeZone(m_zone).date();
    return {date.year(), date.month(), date.day()};
}

// Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2, Saturday 6 % 7 + 1 = 7.
int CCGregorianCalendar::weekday(const QDateTime& instant) const {
    // Qt counts Monday = 1 ... Sunday = 7.
    return instant.toTimeZone(m_zone).date().dayOfWeek() % 7 + 1;
}

QDateTime CCGregorianCalendar::addingDays(const QDateTime& instant, qint64 days) const {
    return instant.toTimeZone(m_zone).addDays(days);
}

QDateTime CCGregorianCalendar::startOfDay(const QDateTime& instant) const {
    return instant.toTimeZone(m_zone).date().startOfDay(m_zone);
}

std::optional<QList<CCLocalDate>> CCGregorianCalendar::sundaysOf(int64_t year) const {
    // This check also bounds the year, so narrowing it to int below loses nothing.
    if (!isValid(CCLocalDate(year, 1, 1))) return std::nullopt;
    QList<CCLocalDate> out;
    for (QDate day(int(year), 1, 1); day.year() == year; day = day.addDays(1))
        if (day.dayOfWeek() == Qt::Sunday) out.append(CCLocalDate(day.year(), day.month(), day.day()));
    return out;
}
