#pragma once
// The engine's one calendar: Gregorian, in the engine's time zone (the system zone
// database through QTimeZone). Every date step of the engine goes through it.
#include "CCLocalDate.h"
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <optional>

class CCGregorianCalendar {
public:
    explicit CCGregorianCalendar(QTimeZone zone) : m_zone(std::move(zone)) {}
    const QTimeZone& zone() const { return m_zone; }

    // The instant the day begins, when the three numbers form a day that reads back as the
    // same three numbers; nothing otherwise (30 February, month 13, day 0, a year before 1
    // or beyond what the calendar can hold). Years are range-checked before any narrowing.
    std::optional<QDateTime> startOfDay(const CCLocalDate& date) const;
    bool isValid(const CCLocalDate& date) const { return startOfDay(date).has_value(); }

    CCLocalDate localDate(const QDateTime& instant) const;
    // 1 = Sunday, 2 = Monday, ... 7 = Saturday.
    int weekday(const QDateTime& instant) const;
    // The same time of day, so many calendar days later.
    QDateTime addingDays(const QDateTime& instant, qint64 days) const;
    // 00:00 of the instant's day.
    QDateTime startOfDay(const QDateTime& instant) const;
    // Every Sunday of a year, walking its days from 1 January; nothing when 1 January of that
    // year cannot be formed. Calendar days do not depend on the zone.
    std::optional<QList<CCLocalDate>> sundaysOf(int64_t year) const;

private:
    QTimeZone m_zone;
};
