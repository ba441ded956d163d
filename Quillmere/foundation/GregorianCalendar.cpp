/*
 * Answers calendar questions by loading a moment into an ICU calendar, changing or reading its
 * fields and converting the result back. Each public method builds its own calendar for m_zone, so
 * calls share no changing state. Moments cross over as milliseconds since 1970, and the returned
 * QDateTime values are in UTC whatever the zone. An ICU error or an invalid input moment gives an
 * empty optional.
 */
#include "GregorianCalendar.h"
#include "TextIcu.h"

#include <memory>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace qm {

namespace {

// For an id it does not know, ICU returns a zone that behaves as GMT, not null, so a misspelt id
// raises no error here.
std::unique_ptr<icu::TimeZone> zone(const QByteArray& id) {
    if (id.isEmpty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
}

// A fresh calendar per call: ICU calendars keep state and are not shared between threads.
std::unique_ptr<icu::GregorianCalendar> calendar(const QByteArray& zoneId) {
    UErrorCode st = U_ZERO_ERROR;
    // The calendar adopts the zone and deletes it, hence the release().
    auto cal = std::make_unique<icu::GregorianCalendar>(zone(zoneId).release(), st);
    if (U_FAILURE(st)) return nullptr;
    return cal;
}

UDate toUDate(const QDateTime& moment) { return UDate(moment.toMSecsSinceEpoch()); }
QDateTime fromUDate(UDate d) { return QDateTime::fromMSecsSinceEpoch(qint64(d), Qt::UTC); }

std::optional<QDateTime> timeOf(icu::Calendar& cal) {
    UErrorCode st = U_ZERO_ERROR;
    const UDate d = cal.getTime(st);
    if (U_FAILURE(st)) return std::nullopt;
    return fromUDate(d);
}

bool setMoment(icu::Calendar& cal, const QDateTime& moment) {
    if (!moment.isValid()) return false;
    UErrorCode st = U_ZERO_ERROR;
    cal.setTime(toUDate(moment), st);
    return U_SUCCESS(st);
}

// set() only records the fields; ICU works out the moment at the next getTime or add.
void clearTimeOfDay(icu::Calendar& cal) {
    cal.set(UCAL_HOUR_OF_DAY, 0);
    cal.set(UCAL_MINUTE, 0);
    cal.set(UCAL_SECOND, 0);
    cal.set(UCAL_MILLISECOND, 0);
}

}  // namespace

std::optional<QDateTime> GregorianCalendar::startOfDay(int64_t year, int64_t month, int64_t day) const {
    auto cal = calendar(m_zone);
    // ICU takes 32-bit fields. The lower bound for month is one higher because 1 is subtracted
    // from it below.
    if (!cal || year < INT32_MIN || year > INT32_MAX || month < INT32_MIN + 1 || month > INT32_MAX ||
        day < INT32_MIN || day > INT32_MAX)
        return std::nullopt;
    // A new calendar holds the current time; without the clear its hours, minutes, seconds and
    // milliseconds would remain in the result.
    cal->clear();
    // ICU counts months from 0. For 2026-02-30 it gets month 1 and day 30, which resolves to 2
    // March.
    cal->set(int32_t(year), int32_t(month - 1), int32_t(day));
    return timeOf(*cal);
}

std::optional<QDateTime> GregorianCalendar::startOfDay(const QDateTime& moment) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, moment)) return std::nullopt;
    clearTimeOfDay(*cal);
    return timeOf(*cal);
}

std::optional<CalendarDay> GregorianCalendar::day(const QDateTime& moment) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, moment)) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    CalendarDay out;
    // The extended year runs on through zero: 1 BC is 0 and 2 BC is -1, where UCAL_YEAR would give
    // 1 and 2 with a separate era. ICU calls do nothing once st holds a failure, so one check
    // after the last get covers them all.
    out.year = cal->get(UCAL_EXTENDED_YEAR, st);
    out.month = cal->get(UCAL_MONTH, st) + 1;
    out.day = cal->get(UCAL_DATE, st);
    out.weekday = cal->get(UCAL_DAY_OF_WEEK, st);
    if (U_FAILURE(st)) return std::nullopt;
    return out;
}

std::optional<QDateTime> GregorianCalendar::addingDays(const QDateTime& moment, int days) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, moment)) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    // Adds to the date field, not 24 hours per day: 09:00 stays 09:00 across a daylight saving
    // change. Negative values go back.
    cal->add(UCAL_DATE, days, st);
    if (U_FAILURE(st)) return std::nullopt;
    return timeOf(*cal);
}

std::optional<QDateTime> GregorianCalendar::addingMonths(const QDateTime& moment, int months) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, moment)) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    // 31 January plus one month gives 28 February, or 29 in a leap year.
    cal->add(UCAL_MONTH, months, st);
    if (U_FAILURE(st)) return std::nullopt;
    return timeOf(*cal);
}

std::optional<std::pair<QDateTime, QDateTime>> GregorianCalendar::monthInterval(const QDateTime& moment) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, moment)) return std::nullopt;
    // The day is set to 1 before the month is added, so no clamping can occur: from 31 January the
    // start is 1 January and the end 1 February. The end lies outside the month.
    cal->set(UCAL_DATE, 1);
    clearTimeOfDay(*cal);
    const auto start = timeOf(*cal);
    UErrorCode st = U_ZERO_ERROR;
    cal->add(UCAL_MONTH, 1, st);
    const auto end = timeOf(*cal);
    if (U_FAILURE(st) || !start || !end) return std::nullopt;
    return std::make_pair(*start, *end);
}

std::optional<int64_t> GregorianCalendar::yearsBetween(const QDateTime& from, const QDateTime& to) const {
    auto cal = calendar(m_zone);
    if (!cal || !setMoment(*cal, from) || !to.isValid()) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    // Counts only completed years: from 15 March 2000 to 14 March 2026 gives 25, and a day later
    // at the same time 26. ICU moves the calendar while counting, which does not matter as it is
    // dropped afterwards.
    const int32_t years = cal->fieldDifference(toUDate(to), UCAL_YEAR, st);
    if (U_FAILURE(st)) return std::nullopt;
    return years;
}

std::optional<QString> GregorianCalendar::format(const QDateTime& moment, const QString& pattern,
                                                 const char* locale) const {
    auto cal = calendar(m_zone);
    if (!cal || !moment.isValid()) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(text::detail::alias(pattern), icu::Locale(locale), st);
    if (U_FAILURE(st)) return std::nullopt;
    // Brings in the zone and the Gregorian years; otherwise the formatter would use the default
    // zone and the locale's own calendar, Buddhist for Thai. The formatter now owns the calendar.
    formatter.adoptCalendar(cal.release());
    icu::UnicodeString out;
    formatter.format(toUDate(moment), out);
    return text::detail::fromIcu(out);
}

}  // namespace qm
