/*
 * Tests what the engine reports for a given moment: today, the Sunday that applies, its season,
 * reading and commemorations, and the notices for weekdays and periods. A specially prepared year
 * holds the awkward cases, such as equal ids, equal names and overlapping periods, and each
 * snapshot is flattened to one line for comparison. Further tests cover the settings, the change
 * of day at Seoul midnight and the single reading of the clock. The last one runs the same path
 * over the built-in year.
 */
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCImportantObservance.h"

#include <gtest/gtest.h>

#include "CalendarYearBuilder.h"

using namespace cc_test;

namespace {

const QTimeZone& seoulZone() { return CCCalendarEngine::seoulTimeZone(); }

// Noon is the default so that rows which do not care about the hour stay well away from a change
// of day.
QDateTime seoul(int y, int m, int d, int h = 12, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), seoulZone());
}

// A year with the situations the snapshot has to tell apart.
CCCalendarEngine snapshotEngine() {
    // Starts from a valid year and changes just the days the tests look at, so the other Sundays
    // keep plain values such as "season 8" and green.
    auto d = validYear();
    auto& lent3 = d.days[sundayIndex(3, 8)];
    lent3.baseSeason = q(u8"사순절 제3주");
    lent3.color = CCLiturgicalColor::purple;
    auto& lent4 = d.days[sundayIndex(3, 15)];
    lent4.baseSeason = q(u8"사순절 제4주");
    // Each commemoration tests a filter. "laetare" repeats the base observance's id and
    // "same-name" repeats the season's name, so neither is listed; "march-15" occurs twice and is
    // listed once; "youth" has no clash. What remains is [march-15, youth].
    lent4.baseObservanceID = "laetare";
    lent4.color = CCLiturgicalColor::purple;
    lent4.commemorations = {CCObservance("laetare", q(u8"기쁨의 주일")), CCObservance("same-name", q(u8"사순절 제4주")),
                            CCObservance("march-15", q(u8"삼월 기념")), CCObservance("march-15", q(u8"중복")),
                            CCObservance("youth", q(u8"청년주일"))};
    // This gospel makes the reading for 15 March selected; the other Sundays in the table expect
    // kindMissing.
    lent4.bundles = {bundle("b", false, {gospelJohn1()})};

    // Appending may move the list's storage, so the references lent3 and lent4 must not be used
    // once this has been called.
    auto weekday = [&](const CCLocalDate& date, QList<CCObservance> commemorations) {
        auto r = dayRecord(date, QStringLiteral("weekday"), 0);
        r.commemorations = std::move(commemorations);
        d.days.append(r);
    };
    // "lent" shares its id with the period covering that date, so the period speaks for it and
    // only "wed-prayer" gets a one-day notice.
    weekday({2026, 3, 11}, {CCObservance("wed-prayer", q(u8"수요 기도회")), CCObservance("lent", q(u8"사순절 기도"))});
    // Listed with b before a on purpose: the expected notices have the same start and must come
    // out ordered by id.
    weekday({2026, 6, 10}, {CCObservance("b-obs", "B"), CCObservance("a-obs", "A")});
    // The expected notice is named 송구영신, without the last word of this season text, so the text is
    // not simply copied into the notice.
    auto watchnight = dayRecord({2026, 12, 31}, q(u8"송구영신 예배"), 0);
    watchnight.baseObservanceID = "watchnight";
    d.days.append(watchnight);

    // The third period's id equals what the one-day notice for "b-obs" on 10 June would get, id
    // plus date. The two must merge into one notice, and the period's name, 다른 것, is the one
    // expected to survive.
    d.periods = {
        period("lent", CCObservance("lent", q(u8"사순절")), {2026, 2, 18}, {2026, 4, 4}, 0),
        period("holy-week", CCObservance("holy-week", q(u8"고난주간")), {2026, 3, 29}, {2026, 4, 4}, 0),
        period("b-obs-2026-06-10", CCObservance("other", q(u8"다른 것")), {2026, 6, 10}, {2026, 6, 10}, 0),
        period("c-period", CCObservance("c", "C"), {2026, 6, 10}, {2026, 6, 12}, 0),
        period("christmastide", CCObservance("christmastide", q(u8"성탄절기")), {2026, 12, 25}, {2026, 12, 31}, 0),
    };
    return CCCalendarEngine(d, seoulZone());
}

// The set of ids matters in important mode, where an empty set hides commemorations and notices
// alike. In mode all it is left empty and everything still shows.
CCSettings settings(CCDisplayMode mode = CCDisplayMode::all, QSet<QString> important = {},
                    CCVerseMode verse = CCVerseMode::lectionary) {
    return CCSettings(true, mode, std::move(important), verse, CCReadingKind::gospel);
}

// Turns a snapshot into one comparable line. Commemorations appear by id alone, notices with
// timing, dates and name. The enabled flag is left out, which a later test relies on. The first
// arg call fills nine places and the second fills the tenth; a snapshot without a source prints
// "-" there.
QString snapshotSummary(const CCSnapshot& s) {
    QStringList commemorations, notices;
    for (const auto& c : s.commemorations) commemorations << c.id;
    for (const auto& n : s.auxiliaryNotices)
        notices << QStringLiteral("%1 %2 %3..%4 %5")
                       .arg(n.id, rawValue(n.timing), n.start.description(), n.end.description(), n.observance.name);
    return QStringLiteral("today %1 | sunday %2 %3 | %4 | season '%5' %6 | commemorations [%7] | notices [%8] | "
                          "reading %9 | source %10")
        .arg(s.today.description(), s.sunday.description(), s.isTodaySunday ? "today" : "ahead", rawValue(s.dataStatus),
             s.baseSeason, rawValue(s.color), commemorations.join(", "), notices.join("; "), rawValue(s.reading.status))
        .arg(s.source ? s.source->originalDate : QStringLiteral("-"));
}

// The moment may be given in any time zone; the engine has to convert it to a Seoul date itself.
struct SnapshotRow {
    const char* name;
    QDateTime at;
    CCSettings settings;
    const char8_t* expected;
};

}  // namespace

TEST(CalendarSnapshot, DaysSundaysAndNotices) {
    const auto engine = snapshotEngine();
    // The UTC row is 23:00 on 7 March, which is 08:00 on Sunday 8 March in Seoul. Something still
    // to come is announced only if it starts after today and before the applicable Sunday. Lent,
    // starting on Wednesday 18 February, is thus upcoming on Monday the 16th but absent on Sunday
    // the 15th, when that Sunday is today itself. Holy week starts on Sunday 29 March, so it is
    // not announced on the 28th and appears on the day as today.
    const SnapshotRow rows[] = {
        {"the last second of a Sunday", seoul(2026, 3, 8, 23, 59, 59), settings(),
         u8"today 2026-03-08 | sunday 2026-03-08 today | available | season '사순절 제3주' purple | commemorations [] | "
         u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절] | reading kindMissing | source row 9"},
        {"one second later: Monday", seoul(2026, 3, 9, 0, 0, 0), settings(),
         u8"today 2026-03-09 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절; "
         u8"wed-prayer-2026-03-11 upcoming 2026-03-11..2026-03-11 수요 기도회] | reading selected | source row 10"},
        {"a Sunday morning in Seoul that is Saturday in UTC", QDateTime(QDate(2026, 3, 7), QTime(23, 0), Qt::UTC), settings(),
         u8"today 2026-03-08 | sunday 2026-03-08 today | available | season '사순절 제3주' purple | commemorations [] | "
         u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절] | reading kindMissing | source row 9"},
        {"the Wednesday itself", seoul(2026, 3, 11), settings(),
         u8"today 2026-03-11 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절; "
         u8"wed-prayer-2026-03-11 today 2026-03-11..2026-03-11 수요 기도회] | reading selected | source row 10"},
        {"Thursday: the Wednesday has passed", seoul(2026, 3, 12), settings(),
         u8"today 2026-03-12 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절] | "
         u8"reading selected | source row 10"},
        {"Saturday: one day ahead", seoul(2026, 3, 14, 23, 59, 59), settings(),
         u8"today 2026-03-14 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절] | "
         u8"reading selected | source row 10"},
        {"on the Sunday its own observances are not repeated, one named like the season is",
         seoul(2026, 3, 15, 0, 0, 0), settings(),
         u8"today 2026-03-15 | sunday 2026-03-15 today | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절; "
         u8"same-name-2026-03-15 today 2026-03-15..2026-03-15 사순절 제4주] | reading selected | source row 10"},
        {"important with an empty set", seoul(2026, 3, 15), settings(CCDisplayMode::important),
         u8"today 2026-03-15 | sunday 2026-03-15 today | available | season '사순절 제4주' purple | commemorations [] | "
         u8"notices [] | reading selected | source row 10"},
        {"important: only the chosen ids", seoul(2026, 3, 9), settings(CCDisplayMode::important, {"youth", "wed-prayer"}),
         u8"today 2026-03-09 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | commemorations [youth] | "
         u8"notices [wed-prayer-2026-03-11 upcoming 2026-03-11..2026-03-11 수요 기도회] | reading selected | source row 10"},
        {"important: a period's day is still spoken for by the period", seoul(2026, 3, 9),
         settings(CCDisplayMode::important, {"lent"}),
         u8"today 2026-03-09 | sunday 2026-03-15 ahead | available | season '사순절 제4주' purple | commemorations [] | "
         u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절] | reading selected | source row 10"},
        {"a period starting today", seoul(2026, 2, 18), settings(),
         u8"today 2026-02-18 | sunday 2026-02-22 ahead | available | season 'season 8' green | commemorations [] | "
         u8"notices [lent today 2026-02-18..2026-04-04 사순절] | reading kindMissing | source row 7"},
        {"a period starting before the coming Sunday", seoul(2026, 2, 16), settings(),
         u8"today 2026-02-16 | sunday 2026-02-22 ahead | available | season 'season 8' green | commemorations [] | "
         u8"notices [lent upcoming 2026-02-18..2026-04-04 사순절] | reading kindMissing | source row 7"},
        {"no announcement on the Sunday before", seoul(2026, 2, 15), settings(),
         u8"today 2026-02-15 | sunday 2026-02-15 today | available | season 'season 7' green | commemorations [] | "
         u8"notices [] | reading kindMissing | source row 6"},
        {"a period starting on the coming Sunday is not announced", seoul(2026, 3, 28), settings(),
         u8"today 2026-03-28 | sunday 2026-03-29 ahead | available | season 'season 13' green | commemorations [] | "
         u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절] | reading kindMissing | source row 12"},
        {"on that Sunday it begins today", seoul(2026, 3, 29), settings(),
         u8"today 2026-03-29 | sunday 2026-03-29 today | available | season 'season 13' green | commemorations [] | "
         u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절; holy-week today 2026-03-29..2026-04-04 고난주간] | "
         u8"reading kindMissing | source row 12"},
        {"the day after a period", seoul(2026, 4, 5), settings(),
         u8"today 2026-04-05 | sunday 2026-04-05 today | available | season 'season 14' green | commemorations [] | "
         u8"notices [] | reading kindMissing | source row 13"},
        {"equal starts order by id; a period's id beats a one-day notice's", seoul(2026, 6, 8), settings(),
         u8"today 2026-06-08 | sunday 2026-06-14 ahead | available | season 'season 24' green | commemorations [] | "
         u8"notices [a-obs-2026-06-10 upcoming 2026-06-10..2026-06-10 A; "
         u8"b-obs-2026-06-10 upcoming 2026-06-10..2026-06-10 다른 것; c-period upcoming 2026-06-10..2026-06-12 C] | "
         u8"reading kindMissing | source row 23"},
        {"a coming Sunday in the next year", seoul(2026, 12, 28, 9), settings(),
         u8"today 2026-12-28 | sunday 2027-01-03 ahead | yearPreparing | season '' notProvided | commemorations [] | "
         u8"notices [christmastide ongoing 2026-12-25..2026-12-31 성탄절기; "
         u8"watchnight-2026-12-31 upcoming 2026-12-31..2026-12-31 송구영신] | reading yearPreparing | source -"},
        {"existing mode on a covered Sunday", seoul(2026, 3, 15),
         settings(CCDisplayMode::all, {}, CCVerseMode::existing),
         u8"today 2026-03-15 | sunday 2026-03-15 today | available | season '사순절 제4주' purple | "
         u8"commemorations [march-15, youth] | notices [lent ongoing 2026-02-18..2026-04-04 사순절; "
         u8"same-name-2026-03-15 today 2026-03-15..2026-03-15 사순절 제4주] | reading existingMode | source row 10"},
    };
    // Every row uses the same engine, so a result that depended on an earlier snapshot would show
    // up as a failing row.
    for (const auto& row : rows) EXPECT_EQ(snapshotSummary(engine.snapshot(row.at, row.settings)), q(row.expected)) << row.name;
}

TEST(CalendarSnapshot, ReadingFormsAndTheEnabledSwitch) {
    const auto engine = snapshotEngine();
    const auto covered = engine.snapshot(seoul(2026, 3, 9), settings());
    EXPECT_EQ(covered.reading.status, CCReadingSelectionStatus::selected);
    EXPECT_EQ(covered.reading.bundleID, std::optional<QString>("b"));
    EXPECT_EQ(describe(covered.reading.ranges), QStringList{q(u8"John 요한복음 1:1-1:5")});

    // Existing mode gives its own form of reading and takes precedence over the data: the result
    // is the same for a covered Sunday and for 28 December, whose coming Sunday, 3 January 2027,
    // has no year loaded. The requested kind is still carried along, here psalm.
    auto existing = settings(CCDisplayMode::all, {}, CCVerseMode::existing);
    existing.readingKind = CCReadingKind::psalm;
    EXPECT_EQ(engine.snapshot(seoul(2026, 3, 9), existing).reading, CCSelectedReading::existingMode(CCReadingKind::psalm));
    EXPECT_EQ(engine.snapshot(seoul(2026, 12, 28), existing).reading,
              CCSelectedReading::existingMode(CCReadingKind::psalm));
    // With lectionary verses the same date reports the missing year in the reading instead.
    EXPECT_EQ(engine.snapshot(seoul(2026, 12, 28), settings()).reading,
              CCSelectedReading::yearPreparing(CCReadingKind::gospel));

    // Switching the calendar off changes the flag and nothing else that is compared here: the
    // snapshot is still filled in completely, so hiding it is left to whoever displays it. The
    // summaries can be equal because they omit the flag.
    auto off = settings();
    off.isEnabled = false;
    const auto disabled = engine.snapshot(seoul(2026, 3, 9), off);
    EXPECT_FALSE(disabled.isEnabled);
    EXPECT_TRUE(covered.isEnabled);
    EXPECT_EQ(snapshotSummary(disabled), snapshotSummary(covered));
    EXPECT_EQ(disabled.reading, covered.reading);
    EXPECT_EQ(disabled.auxiliaryNotices, covered.auxiliaryNotices);
    EXPECT_EQ(disabled.source, covered.source);
}

TEST(CalendarSnapshot, MidnightsAndLocalDates) {
    const auto engine = snapshotEngine();
    // The next refresh is the first Seoul midnight strictly after the given moment, so midnight
    // itself leads to the following one. In the last row 15:00 UTC on 31 December is already 00:00
    // on 1 January in Seoul, which makes 2 January the answer.
    const struct {
        QDateTime after;
        QDateTime expected;
    } rows[] = {
        {seoul(2026, 3, 9, 15, 0), seoul(2026, 3, 10, 0, 0)},
        {seoul(2026, 3, 10, 0, 0), seoul(2026, 3, 11, 0, 0)},
        {seoul(2026, 3, 10, 23, 59, 59), seoul(2026, 3, 11, 0, 0)},
        {QDateTime(QDate(2026, 12, 31), QTime(15, 0), Qt::UTC), seoul(2027, 1, 2, 0, 0)},  // already 1 January in Seoul
    };
    for (const auto& row : rows) {
        const QDateTime next = engine.nextRefreshDate(row.after);
        EXPECT_EQ(next, row.expected) << row.after.toString(Qt::ISODate).toStdString();
        // If the result could equal the input, a caller that schedules by it would be woken for
        // the same moment again.
        EXPECT_GT(next, row.after);
    }
    // Seoul is nine hours ahead of UTC, so its day begins at 15:00 UTC; one second earlier still
    // belongs to the 7th.
    EXPECT_EQ(engine.localDate(QDateTime(QDate(2026, 3, 7), QTime(15, 0), Qt::UTC)), CCLocalDate(2026, 3, 8));
    EXPECT_EQ(engine.localDate(QDateTime(QDate(2026, 3, 7), QTime(14, 59, 59), Qt::UTC)), CCLocalDate(2026, 3, 7));
}

namespace {
class CountingClock final : public CCClock {
public:
    QDateTime now() const override {
        ++reads;
        return seoul(2026, 3, 11);
    }
    // Mutable because now() is const in the clock interface and still has to count.
    mutable int reads = 0;
};
}  // namespace

// With two reads, midnight could fall between them and today could disagree with the Sunday or the
// notices worked out from the other reading.
TEST(CalendarSnapshot, TheClockIsReadOnce) {
    const auto engine = snapshotEngine();
    CountingClock clock;
    const auto s = engine.snapshot(clock, settings());
    EXPECT_EQ(clock.reads, 1);
    EXPECT_EQ(s.today, CCLocalDate(2026, 3, 11));
}

// The shipped year, as the header would show it on the Wednesday of Holy Week.
TEST(CalendarSnapshot, TheBuiltInYearOnTheWednesdayBeforeEaster) {
    // Uses the real data, so the expected texts below have to change whenever the shipped records
    // for these dates do.
    const auto engine = CCCalendarEngine::bundled(seoulZone());
    const auto s = engine.snapshot(seoul(2026, 4, 1, 9), settings());
    EXPECT_EQ(snapshotSummary(s),
              q(u8"today 2026-04-01 | sunday 2026-04-05 ahead | available | season '부활주일' white | commemorations [] | "
                u8"notices [lent ongoing 2026-02-18..2026-04-04 사순절; holy-week ongoing 2026-03-29..2026-04-04 고난주간; "
                u8"maundy-thursday-2026-04-02 upcoming 2026-04-02..2026-04-02 성목요일; "
                u8"good-friday-2026-04-03 upcoming 2026-04-03..2026-04-03 성금요일] | reading selected | "
                u8"source 4월 5일(일)"));
    // Easter's gospel is taken from the dawn service's bundle, so the bundle's name tells the
    // reader which service the passage belongs to.
    EXPECT_EQ(s.reading.bundleName, std::optional<QString>(q(u8"부활절 새벽예배")));
    EXPECT_EQ(s.reading.originalNotation, std::optional<QString>(q(u8"마태복음 28:1-10")));
    EXPECT_EQ(s.sundayLabel(), q(u8"다가오는 주일"));
    // Available data needs no label. QString() equals any empty string, so this does not require a
    // null one.
    EXPECT_EQ(s.dataStatusLabel(), QString());

    // The default ids reduce the four notices above to holy week alone: lent and both one-day
    // notices drop out. Asking for the psalm changes the reading without affecting that filter.
    auto important = settings(CCDisplayMode::important, CCImportantObservance::defaultIDs());
    important.readingKind = CCReadingKind::psalm;
    const auto i = engine.snapshot(seoul(2026, 4, 1, 9), important);
    EXPECT_EQ(i.auxiliaryNotices.size(), 1);
    // value(0) yields a default notice when the list is empty, so this stays within bounds even if
    // the non-fatal size check before it has failed.
    EXPECT_EQ(i.auxiliaryNotices.value(0).id, "holy-week");
    EXPECT_EQ(i.reading.originalNotation, std::optional<QString>(q(u8"시편 118:1-2, 14-24")));
}
