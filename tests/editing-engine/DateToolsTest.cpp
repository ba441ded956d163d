// Dates in Seoul, on fixed days: a Wednesday, a Sunday, a Monday and a month's end.
#include "EngineTestSupport.h"
#include "platform/testing/FakeClock.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;
using F = NumericDateFormat;

// Builds a wall-clock time in Seoul, nine hours ahead of UTC. The default 10:00 falls on the same
// date in both zones (01:00 UTC), so only rows that pass an hour before 09:00 tell a Seoul date
// from a UTC one.
QDateTime seoul(int y, int m, int d, int hour = 10, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(hour, minute), QTimeZone("Asia/Seoul"));
}

// The default format shapes the single-date tools only. The range rows below expect their own
// unpadded form, such as 2026. 9. 14., although the same format is passed.
std::optional<QString> insertion(T tool, const QDateTime& now, F format = F::dottedShortWeekday) {
    return LocalEditingEngine::insertionText(tool, now, format);
}

TEST(DateTools, TodayInEveryFormat) {
    const struct {
        F format;
        const char* expected;
    } rows[] = {
        {F::yearMonthDayWeekday, "2026년 09월 09일 수요일"},
        {F::yearMonthDayParenthesizedWeekday, "2026년 09월 09일 (수요일)"},
        {F::yearMonthDayShortWeekday, "2026년 09월 09일 (수)"},
        {F::dottedCompactWeekday, "2026. 09.09 (수요일)"},
        {F::dottedShortWeekday, "2026. 09. 09. (수)"},
    };
    for (const auto& row : rows) EXPECT_EQ(insertion(T::todayDate, seoul(2026, 9, 9), row.format), u(row.expected));
}

// The nearest Sunday or Wednesday never counts today. On Wednesday the 9th the previous one is the
// 2nd and the upcoming one the 16th. Next week runs from the first Monday after today through its
// Sunday, so both the 9th and Sunday the 13th give the 14th to the 20th.
TEST(DateTools, SundaysWednesdaysAndPeriods) {
    const struct {
        T tool;
        QDateTime now;
        const char* expected;
    } rows[] = {
        // Wednesday 2026-09-09
        {T::previousSunday, seoul(2026, 9, 9), "2026. 09. 06. (일)"},
        {T::upcomingSunday, seoul(2026, 9, 9), "2026. 09. 13. (일)"},
        {T::previousWednesday, seoul(2026, 9, 9), "2026. 09. 02. (수)"},
        {T::upcomingWednesday, seoul(2026, 9, 9), "2026. 09. 16. (수)"},
        {T::nextWeekRange, seoul(2026, 9, 9), "2026. 9. 14.(월) ~ 2026. 9. 20.(일)"},
        {T::nextMonthRange, seoul(2026, 9, 9), "2026. 10. 1.(목) ~ 2026. 10. 31.(토)"},
        // Sunday 2026-09-13: the Sundays a week away, next week from tomorrow
        {T::previousSunday, seoul(2026, 9, 13), "2026. 09. 06. (일)"},
        {T::upcomingSunday, seoul(2026, 9, 13), "2026. 09. 20. (일)"},
        {T::nextWeekRange, seoul(2026, 9, 13), "2026. 9. 14.(월) ~ 2026. 9. 20.(일)"},
        // Monday 2026-09-14: next week is a week away
        {T::nextWeekRange, seoul(2026, 9, 14), "2026. 9. 21.(월) ~ 2026. 9. 27.(일)"},
        {T::previousWednesday, seoul(2026, 9, 14), "2026. 09. 09. (수)"},
        // Month ends
        {T::nextMonthRange, seoul(2027, 1, 31), "2027. 2. 1.(월) ~ 2027. 2. 28.(일)"},
        {T::nextMonthRange, seoul(2026, 12, 31, 23, 59), "2027. 1. 1.(금) ~ 2027. 1. 31.(일)"},
        // Just after midnight in Seoul it is already the next day (still the day before in UTC)
        {T::todayDate, seoul(2026, 9, 9, 0, 5), "2026. 09. 09. (수)"},
        {T::todayDate, seoul(2026, 9, 8, 23, 59), "2026. 09. 08. (화)"},
    };
    for (const auto& row : rows) {
        // Several rows share a tool, so the trace carries the time as well to identify the failing
        // one.
        SCOPED_TRACE(rawValue(row.tool).toStdString() + " " + row.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(insertion(row.tool, row.now), u(row.expected));
    }
    // The chosen format reaches the computed days too, not just today's date.
    EXPECT_EQ(insertion(T::upcomingSunday, seoul(2026, 9, 9), F::yearMonthDayWeekday), u("2026년 09월 13일 일요일"));
}

// A recognised date replaces the whole text. Input comes back untouched when the day does not
// exist (February 30, or February 29 in the common year 2023), when the day is missing, or when
// the order or the digits are not the accepted ones.
TEST(DateTools, OfficialDates) {
    expectTransforms({
        {T::officialDate, u("2026-09-03"), u("2026. 9. 3.(목)")},
        {T::officialDate, u("생일: 1990년 5월 12일"), u("1990. 5. 12.(토)")},  // the other words go
        {T::officialDate, u("2024.2.29"), u("2024. 2. 29.(목)")},
        {T::officialDate, u("2026-02-30"), u("2026-02-30")},
        {T::officialDate, u("2023-02-29"), u("2023-02-29")},
        {T::officialDate, u("2026년 9월"), u("2026년 9월")},
        {T::officialDate, u("2026. 9. 3. 10시"), u("2026. 9. 3. 10시")},
        {T::officialDate, u("0000-01-01"), u("0000-01-01")},
        {T::officialDate, u("2026-13-01"), u("2026-13-01")},
        {T::officialDate, u("12.05.1990"), u("12.05.1990")},
        {T::officialDate, u("１９９０-05-12"), u("１９９０-05-12")},
        {T::officialDate, u("99999999999999999999-2026-9-3"), u("2026. 9. 3.(목)")},  // too long to be a number
    });
}

// Full age counts completed years. For a birth on 1990-05-12, 2026-05-11 gives 2026 - 1990 - 1 =
// 35, and the first minute of May 12 gives 36.
TEST(DateTools, FullAgeOnTheClock) {
    FakeClock clock;
    const struct {
        QDateTime now;
        const char* birth;
        const char* expected;
    } rows[] = {
        {seoul(2026, 9, 9), "1990-05-12", "만 36세"},
        {seoul(2026, 5, 11), "1990-05-12", "만 35세"},
        {seoul(2026, 5, 12, 0, 0), "1990-05-12", "만 36세"},
        {seoul(2026, 9, 9), "2026년 9월 9일", "만 0세"},
        {seoul(2026, 9, 9), "2026-09-10", "2026-09-10"},  // not born yet
        {seoul(2026, 9, 9), "90-5-12", "만 1936세"},      // the year 90
        {seoul(2026, 9, 9), "1990-02-30", "1990-02-30"},
    };
    for (const auto& row : rows) {
        // The clock holds UTC while transform is given no zone. Midnight on May 12 in Seoul is
        // still 15:00 on May 11 in UTC, so that row yields 36 only if the engine converts to the
        // local day before counting.
        clock.current = row.now.toUTC();
        EXPECT_EQ(LocalEditingEngine::transform(u(row.birth), T::fullAge, &clock), u(row.expected)) << row.birth;
    }
}

}  // namespace
}  // namespace qm::test
