// Dates typed in the selection, and dates and periods inserted at the cursor. Dates only,
// in the user's time zone; a day is represented by its first moment.
#include "editing-engine/LocalEditingEngineSupport.h"

#include "foundation/GregorianCalendar.h"

#include <limits>

namespace qm::local_engine {

namespace {

// Sunday comes first, matching a weekday number of 1 for Sunday, so the index is the weekday minus
// one.
const char16_t* const kWeekdayLetters[] = {u"일", u"월", u"화", u"수", u"목", u"금", u"토"};

const char* pattern(NumericDateFormat format) {
    switch (format) {
    case NumericDateFormat::yearMonthDayWeekday: return "yyyy년 MM월 dd일 EEEE";
    case NumericDateFormat::yearMonthDayParenthesizedWeekday: return "yyyy년 MM월 dd일 (EEEE)";
    case NumericDateFormat::yearMonthDayShortWeekday: return "yyyy년 MM월 dd일 (EEE)";
    case NumericDateFormat::dottedCompactWeekday: return "yyyy. MM.dd (EEEE)";
    case NumericDateFormat::dottedShortWeekday: return "yyyy. MM. dd. (EEE)";
    }
    // A value outside the enum gets the same pattern as dottedShortWeekday.
    return "yyyy. MM. dd. (EEE)";
}

// The day written as three runs of digits, year, month and day in that order, if it exists.
std::optional<QDateTime> validatedDate(const QString& text, const GregorianCalendar& calendar) {
    std::vector<int64_t> numbers;
    // Any separators will do: "2026-9-3" and "2026년 9월 3일" both give 2026, 9, 3. "20260903" is a
    // single run and fails the count below, as does a date followed by a time.
    for (const QString& run : matches(text, QStringLiteral("[0-9]+"))) {
        bool ok = false;
        const qlonglong n = run.toLongLong(&ok);
        if (ok) numbers.push_back(n);  // a run too long for 64 bits is skipped
    }
    if (numbers.size() != 3) return std::nullopt;
    const int64_t y = numbers[0], m = numbers[1], d = numbers[2];
    // Two-digit years are not expanded: "26. 9. 3." means the year 26.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const auto date = calendar.startOfDay(y, m, d);
    if (!date) return std::nullopt;
    const auto back = calendar.day(*date);  // 2026-02-30 would have rolled over into March
    if (!back || back->year != y || back->month != m || back->day != d) return std::nullopt;
    return date;
}

// "2026. 9. 3.(목)"
QString officialDate(const QDateTime& date, const GregorianCalendar& calendar) {
    const auto day = calendar.day(date);
    if (!day) return QStringLiteral("0. 0. 0.()");
    // A weekday outside 1 to 7 leaves the parentheses empty instead of reading past the table.
    const QString weekday = day->weekday >= 1 && day->weekday <= 7
                                ? QString::fromUtf16(kWeekdayLetters[day->weekday - 1])
                                : QString();
    return QStringLiteral("%1. %2. %3.(%4)").arg(day->year).arg(day->month).arg(day->day).arg(weekday);
}

std::optional<QString> numericDate(const QDateTime& date, const GregorianCalendar& calendar, NumericDateFormat format) {
    return calendar.format(date, QString::fromUtf8(pattern(format)), "ko_KR");
}

std::optional<QString> officialRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                                     const GregorianCalendar& calendar) {
    if (!start || !end) return std::nullopt;
    return officialDate(*start, calendar) + QStringLiteral(" ~ ") + officialDate(*end, calendar);
}

// k days from the start of today: k = (a + b) mod 7, and 7 when that is 0.
int weekOffset(int value) {
    // The remainder keeps the sign in C++, so 7 is added first: -3 gives 4. Zero becomes 7, which
    // means the result is never today.
    const int k = ((value % 7) + 7) % 7;
    return k == 0 ? 7 : k;
}

}  // namespace

QString applyDateTool(LocalEditingTool tool, const QString& text, const QDateTime& now) {
    const GregorianCalendar calendar;
    const auto date = validatedDate(text, calendar);
    // Text that is not a date comes back unchanged, and so does a date after now when an age is
    // asked for.
    if (!date) return text;
    // Comes before the check against now, so future dates can be rewritten in the official form.
    if (tool == LocalEditingTool::officialDate) return officialDate(*date, calendar);
    if (tool != LocalEditingTool::fullAge || *date > now) return text;
    const int64_t years = calendar.yearsBetween(*date, now).value_or(0);
    return QStringLiteral("만 %1세").arg(years);
}

std::optional<QString> dateInsertion(LocalEditingTool tool, const QDateTime& now, NumericDateFormat format) {
    using T = LocalEditingTool;
    const GregorianCalendar calendar;
    const auto today = calendar.day(now);
    const auto startOfToday = calendar.startOfDay(now);
    if (!today || !startOfToday) return std::nullopt;
    // Runs from 1 for Sunday to 7 for Saturday, so Monday is 2 and Wednesday is 4 in the offsets
    // below.
    const int w = today->weekday;
    const auto daysFromToday = [&](int k) { return calendar.addingDays(*startOfToday, k); };
    const auto single = [&](std::optional<QDateTime> date) -> std::optional<QString> {
        if (!date) return std::nullopt;
        return numericDate(*date, calendar, format);
    };
    switch (tool) {
    case T::todayDate: return numericDate(now, calendar, format);
    // On a Thursday w is 5, so this goes back 4 days and the next case goes forward 3. On a Sunday
    // both move a full week.
    case T::previousSunday: return single(daysFromToday(-weekOffset(w - 1)));
    case T::upcomingSunday: return single(daysFromToday(weekOffset(1 - w)));
    // On a Thursday this gives yesterday, and the next case gives the day 6 days ahead.
    case T::previousWednesday: return single(daysFromToday(-weekOffset(w - 4)));
    case T::upcomingWednesday: return single(daysFromToday(weekOffset(4 - w)));
    case T::nextWeekRange: {
        // 9 - w is the distance to Monday of the coming week: 4 on a Thursday, 1 on a Sunday.
        // Adding 6 days closes the range on its Sunday.
        const auto start = daysFromToday(weekOffset(9 - w));  // 7 on a Monday
        return officialRange(start, start ? calendar.addingDays(*start, 6) : std::nullopt, calendar);
    }
    case T::nextMonthRange: {
        const auto inNextMonth = calendar.addingMonths(now, 1);
        const auto month = inNextMonth ? calendar.monthInterval(*inNextMonth) : std::nullopt;
        if (!month) return std::nullopt;
        // The interval's end is the first moment of the month after, so one day is taken off. In
        // January 2026 this gives "2026. 2. 1.(일) ~ 2026. 2. 28.(토)".
        return officialRange(month->first, calendar.addingDays(month->second, -1), calendar);
    }
    default: return std::nullopt;
    }
}

}  // namespace qm::local_engine
