/*
 * Checks the rules that the engine's constructor applies to calendar data, and what it derives
 * from data that passes. Each case takes a fresh validYear(), changes it, and lets build() turn
 * the end of construction into an Outcome: built, a calendar error or a reference error. Rows that
 * break several rules at once pin the order of the checks, because the first broken rule decides
 * the error. The remaining tests cover independence from the time zone, the list of available
 * observances and the naming of a day's base observance.
 */
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include "church-calendar-engine/CCReferenceParser.h"

#include <gtest/gtest.h>

#include "CalendarYearBuilder.h"

#include <functional>
#include <variant>

using namespace cc_test;

namespace {

using Outcome = std::variant<std::monostate, CCCalendarError, CCReferenceError>;  // monostate: built

// The engine is discarded, as only the way construction ends matters here. A reference error from
// the parser leaves the constructor under its own type, so it needs its own handler; an exception
// of another type would escape and fail the test.
Outcome build(const CCCalendarData& data, const QTimeZone& zone = CCCalendarEngine::seoulTimeZone()) {
    try {
        CCCalendarEngine engine(data, zone);
        return std::monostate{};
    } catch (const CCCalendarError& e) {
        return e;
    } catch (const CCReferenceError& e) {
        return e;
    }
}

// The first two tests rule out the other alternatives, so std::get below cannot throw.
std::string outcomeText(const Outcome& o) {
    if (std::holds_alternative<std::monostate>(o)) return "built";
    if (auto* e = std::get_if<CCReferenceError>(&o)) return e->what();
    const auto& c = std::get<CCCalendarError>(o);
    // Without a default branch a compiler can warn when a new error case is added and not handled.
    // The final return covers a value outside the named cases.
    switch (c.kind()) {
    case CCCalendarError::Case::invalidData: return "invalidData(" + c.message().toStdString() + ")";
    case CCCalendarError::Case::resourceMissing: return "resourceMissing";
    case CCCalendarError::Case::unsupportedSchema: return "unsupportedSchema";
    case CCCalendarError::Case::corruptResource: return "corruptResource";
    }
    return "?";
}

Outcome invalidData(const char8_t* message) { return CCCalendarError::invalidData(q(message)); }
const Outcome built = std::monostate{};

// Both helpers return references into the caller's data, so a change through them is a change to
// the year. They need the first day, and firstSlot() also its bundle and slot, so they must not be
// called after the days or those lists are cleared.
CCDayRecord& first(CCCalendarData& d) { return d.days[0]; }
CCReadingSlot& firstSlot(CCCalendarData& d) { return d.days[0].bundles[0].readings[0]; }

// Row 0 is already used by the first Sunday and sharing a row is allowed, so the added record
// passes the provenance and row coverage rules and sourceRowCount can stay at 52. That leaves its
// date and content to be judged.
void addWeekday(CCCalendarData& d, const CCLocalDate& date, const QString& season, QList<CCReadingBundle> bundles = {}) {
    auto r = dayRecord(date, season, 0);
    r.bundles = std::move(bundles);
    d.days.append(r);
}

// The id also serves as the observance's id and name. As with addWeekday(), row 0 keeps row
// coverage unchanged.
void addPeriod(CCCalendarData& d, const QString& id, const CCLocalDate& start, const CCLocalDate& end) {
    d.periods.append(period(id, CCObservance(id, id), start, end, 0));
}

// The change is applied to a year built for this row alone, so rows cannot affect one another and
// may be reordered or removed freely.
struct RuleRow {
    const char* name;
    std::function<void(CCCalendarData&)> change;
    Outcome expected;
};

}  // namespace

// One change per rule, in the order the rules are checked.
TEST(CalendarEngineValidation, EachRuleAndItsMessage) {
    const RuleRow rows[] = {
        {"the unchanged year", [](CCCalendarData&) {}, built},
        {"schema 2 before every other rule",
         [](CCCalendarData& d) {
             // Besides the schema, this breaks the Sunday, row count and period rules, so the
             // unsupportedSchema result proves that none of those is reported ahead of it.
             d.schemaVersion = 2;
             d.days.clear();
             d.sourceRowCount = -5;
             addPeriod(d, "p", {2027, 1, 1}, {2026, 1, 1});
         },
         CCCalendarError::unsupportedSchema()},
        {"a second record for 2026-03-01",
         [](CCCalendarData& d) { addWeekday(d, {2026, 3, 1}, "again"); }, invalidData(u8"Invalid or duplicate date: 2026-03-01")},
        {"a record of the year before",
         [](CCCalendarData& d) { addWeekday(d, {2025, 12, 28}, "x"); }, invalidData(u8"Invalid or duplicate date: 2025-12-28")},
        {"29 February in a common year",
         [](CCCalendarData& d) { addWeekday(d, {2026, 2, 29}, "x"); }, invalidData(u8"Invalid or duplicate date: 2026-02-29")},
        {"30 February", [](CCCalendarData& d) { addWeekday(d, {2026, 2, 30}, "x"); },
         invalidData(u8"Invalid or duplicate date: 2026-02-30")},
        {"month 13", [](CCCalendarData& d) { addWeekday(d, {2026, 13, 1}, "x"); },
         invalidData(u8"Invalid or duplicate date: 2026-13-01")},
        {"day 0", [](CCCalendarData& d) { addWeekday(d, {2026, 3, 0}, "x"); },
         invalidData(u8"Invalid or duplicate date: 2026-03-00")},
        {"a month past 32 bits", [](CCCalendarData& d) { addWeekday(d, {2026, (int64_t(1) << 32) + 3, 1}, "x"); },
         invalidData(u8"Invalid or duplicate date: 2026-4294967299-01")},
        {"a year that only wraps round to 2026",
         [](CCCalendarData& d) {
             // The value is 4294967296 + 2026 = 4294969322, which becomes 2026 when cut to 32
             // bits. The records carry the same year as the calendar, so comparing the two finds
             // nothing wrong; the date check itself has to refuse the full 64-bit value.
             const int64_t wrapped = (int64_t(1) << 32) + 2026;
             d.year = wrapped;
             for (auto& r : d.days) r.date.year = wrapped;
         },
         invalidData(u8"Invalid or duplicate date: 4294969322-01-04")},
        {"an empty weekday record", [](CCCalendarData& d) { addWeekday(d, {2026, 3, 4}, ""); },
         invalidData(u8"Empty calendar record")},
        {"a weekday record with only a bundle",
         [](CCCalendarData& d) { addWeekday(d, {2026, 3, 4}, "", {bundle("w", false, {gospelJohn1()})}); }, built},
        {"the date rule before the empty-record rule", [](CCCalendarData& d) { addWeekday(d, {2026, 2, 29}, ""); },
         invalidData(u8"Invalid or duplicate date: 2026-02-29")},
        {"a source address with a trailing slash", [](CCCalendarData& d) { first(d).source.url += u'/'; },
         invalidData(u8"Invalid source provenance")},
        {"another source digest", [](CCCalendarData& d) { d.days[3].source.rawSHA256 = "00FF"; },
         invalidData(u8"Invalid source provenance")},
        {"another check time", [](CCCalendarData& d) { d.days[51].source.checkedAt = "2026-01-03"; },
         invalidData(u8"Invalid source provenance")},
        {"row -1", [](CCCalendarData& d) { d.days[5].source.rowIndex = -1; }, invalidData(u8"Invalid source provenance")},
        {"row one past the table", [](CCCalendarData& d) { d.days[5].source.rowIndex = 52; },
         invalidData(u8"Invalid source provenance")},
        {"provenance before duplicate bundles",
         [](CCCalendarData& d) {
             // The wrong address and the repeated bundle id sit in the same record, so the message
             // shows which rule is applied first within one day.
             first(d).source.url = "x";
             first(d).bundles.append(first(d).bundles[0]);
         },
         invalidData(u8"Invalid source provenance")},
        {"two records on one row", [](CCCalendarData& d) { addWeekday(d, {2026, 3, 4}, "x"); }, built},
        {"two bundles with one id",
         [](CCCalendarData& d) { first(d).bundles.append(bundle("b1", true, {})); }, invalidData(u8"Duplicate bundle ID")},
        {"bundle ids equal under canonical equivalence",
         [](CCCalendarData& d) {
             // Form D splits the two Hangul syllables into six separate letters. The ids then
             // differ as plain QString values but are the same text in Unicode terms, so a
             // duplicate check with == would let them through.
             first(d).bundles[0].id = q(u8"본문");
             first(d).bundles.append(bundle(q(u8"본문").normalized(QString::NormalizationForm_D), true, {}));
         },
         invalidData(u8"Duplicate bundle ID")},
        {"two gospel slots in one bundle",
         [](CCCalendarData& d) { first(d).bundles[0].readings.append(gospelJohn1()); }, invalidData(u8"Duplicate reading slot")},
        {"a slot without alternatives", [](CCCalendarData& d) { firstSlot(d).alternatives.clear(); },
         invalidData(u8"No reading alternative")},
        {"a slot kind repeated in the second bundle after an empty first slot",
         [](CCCalendarData& d) {
             // The empty slot is in the first bundle and the repeated kind in the second. The
             // expected message shows that the slots of one bundle are checked through before the
             // kinds of the next are compared.
             firstSlot(d).alternatives.clear();
             first(d).bundles.append(bundle("b2", false, {gospelJohn1(), gospelJohn1()}));
         },
         invalidData(u8"No reading alternative")},
        {"two parts but one stored alternative",
         [](CCCalendarData& d) { firstSlot(d).originalNotation = q(u8"요한복음 1:1-5 혹은 요한복음 1:1-3"); },
         invalidData(u8"Reference/range mismatch: 요한복음 1:1-5 혹은 요한복음 1:1-3")},
        {"a stored alternative without the parser's notice",
         [](CCCalendarData& d) {
             // Both notations and the partial-verse flag are set to agree with 1:1-5a. Leaving one
             // of them at its old value would cause the same message for another reason.
             firstSlot(d).originalNotation = q(u8"요한복음 1:1-5a");
             firstSlot(d).alternatives[0].originalNotation = q(u8"요한복음 1:1-5a");
             firstSlot(d).alternatives[0].ranges[0].includesPartialVerse = true;
         },
         invalidData(u8"Reference/range mismatch: 요한복음 1:1-5a")},
        {"a stored range with another end verse",
         [](CCCalendarData& d) { firstSlot(d).alternatives[0].ranges[0].endVerse = 6; },
         invalidData(u8"Reference/range mismatch: 요한복음 1:1-5")},
        {"a stored range with verses where the notation gives none",
         [](CCCalendarData& d) { firstSlot(d).alternatives[0].ranges[0].startVerse.reset(); },
         invalidData(u8"Reference/range mismatch: 요한복음 1:1-5")},
        {"a book the parser does not know",
         [](CCCalendarData& d) { firstSlot(d).originalNotation = q(u8"요한1서 1:1"); },
         CCReferenceError::unknownBook(q(u8"요한1서"))},
        {"a notation the parser refuses", [](CCCalendarData& d) { firstSlot(d).originalNotation = q(u8"요한복음 1:0"); },
         CCReferenceError::invalidNotation(q(u8"요한복음 1:0"))},
        {"a period into the next year", [](CCCalendarData& d) { addPeriod(d, "christmastide", {2026, 12, 24}, {2027, 1, 6}); },
         invalidData(u8"Invalid/duplicate period")},
        {"a period of the year before", [](CCCalendarData& d) { addPeriod(d, "old", {2025, 12, 1}, {2025, 12, 24}); },
         invalidData(u8"Invalid/duplicate period")},
        {"a period ending before it starts", [](CCCalendarData& d) { addPeriod(d, "back", {2026, 4, 4}, {2026, 2, 18}); },
         invalidData(u8"Invalid/duplicate period")},
        {"a period ending on 31 April", [](CCCalendarData& d) { addPeriod(d, "april", {2026, 4, 1}, {2026, 4, 31}); },
         invalidData(u8"Invalid/duplicate period")},
        {"a one-day period", [](CCCalendarData& d) { addPeriod(d, "one", {2026, 4, 3}, {2026, 4, 3}); }, built},
        {"two periods with one id",
         [](CCCalendarData& d) {
             // Each period is valid alone, and their overlap is not the fault: the observances
             // test below builds these same two date ranges under different ids.
             addPeriod(d, "lent", {2026, 2, 18}, {2026, 4, 4});
             addPeriod(d, "lent", {2026, 3, 1}, {2026, 3, 2});
         },
         invalidData(u8"Invalid/duplicate period")},
        {"a period with another source address",
         [](CCCalendarData& d) {
             // The dates and the id are sound, so the refusal shows that periods must name the
             // calendar's own source just as day records do.
             addPeriod(d, "lent", {2026, 2, 18}, {2026, 4, 4});
             d.periods[0].source.url = "https://example.invalid/other";
         },
         invalidData(u8"Invalid source provenance")},
        {"day records before periods",
         [](CCCalendarData& d) {
             // Either fault alone would stop construction. The provenance message can come only
             // from the day record, because the period's source is left intact.
             addPeriod(d, "back", {2026, 4, 4}, {2026, 2, 18});
             first(d).source.url = "x";
         },
         invalidData(u8"Invalid source provenance")},
        {"a row no record names", [](CCCalendarData& d) { d.sourceRowCount = 53; }, invalidData(u8"Source rows omitted")},
        {"a row named only by a period",
         [](CCCalendarData& d) {
             // With 53 rows the valid numbers are 0 to 52. The Sundays use 0 to 51 and the period
             // takes 52, so coverage has to count the rows of days and periods together.
             d.sourceRowCount = 53;
             d.periods.append(period("own", CCObservance("own", "own"), {2026, 5, 1}, {2026, 5, 31}, 52));
         },
         built},
        {"no records, no periods, a negative row count",
         [](CCCalendarData& d) {
             // A count of -1 leaves no row to look for, so a search for unused rows would find
             // nothing missing, yet the count is refused. The message also comes ahead of the one
             // for the absent Sundays.
             d.days.clear();
             d.sourceRowCount = -1;
         },
         invalidData(u8"Source rows omitted")},
        {"the first Sunday left out",
         [](CCCalendarData& d) {
             // 1 January 2026 is a Thursday, which makes 4 January the first Sunday. Moving the
             // record instead of removing it gets past row coverage; the row below that removes a
             // record stops there.
             first(d).date = {2026, 1, 1};  // its row stays in use
         },
         invalidData(u8"Sunday omitted: 2026-01-04")},
        {"the last Sunday left out", [](CCCalendarData& d) { d.days[51].date = {2026, 12, 31}; },
         invalidData(u8"Sunday omitted: 2026-12-27")},
        {"row coverage before Sundays", [](CCCalendarData& d) { d.days.removeLast(); }, invalidData(u8"Source rows omitted")},
        {"a year without a first of January",
         [](CCCalendarData& d) {
             // Qt's calendar goes from year -1 to year 1, so no date can be formed in year 0.
             // Clearing the days and the row count leaves the earlier rules nothing to refuse, and
             // the year itself is put to the test.
             d.year = 0;
             d.days.clear();
             d.sourceRowCount = 0;
         },
         invalidData(u8"Calendar year cannot be formed: 0")},
        {"a year beyond the calendar",
         [](CCCalendarData& d) {
             // This is 2 to the power 40, whose lower 32 bits are all zero. The message has to
             // show the whole number, 1099511627776, and not the 0 that a narrower integer would
             // hold.
             d.year = int64_t(1) << 40;
             d.days.clear();
             d.sourceRowCount = 0;
         },
         invalidData(u8"Calendar year cannot be formed: 1099511627776")},
    };
    for (const auto& row : rows) {
        auto data = validYear();
        row.change(data);
        const Outcome got = build(data);
        // The text makes a failure readable, while the index below also requires the same error
        // type, which equal texts would not prove.
        EXPECT_EQ(outcomeText(got), outcomeText(row.expected)) << row.name;
        EXPECT_EQ(got.index(), row.expected.index()) << row.name;
    }
}

TEST(CalendarEngineValidation, SundaysDoNotDependOnTheZone) {
    auto missing = validYear();
    // Index 10 is 70 days after 4 January, which is 15 March. The record moves to the Monday after
    // it, so the number of records and the rows in use stay as they were.
    missing.days[10].date = {2026, 3, 16};  // Sunday 2026-03-15 left out
    // Kiritimati and Pago Pago are 25 hours apart, so one instant can fall on different dates
    // there. Santiago puts its clocks forward at midnight, so a day there may have no 00:00.
    // Sundays worked out from local midnights could shift or fail in such zones.
    for (const char* id : {"Asia/Seoul", "UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago", "America/Santiago"}) {
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id;
        EXPECT_EQ(outcomeText(build(validYear(), zone)), "built") << id;
        EXPECT_EQ(outcomeText(build(missing, zone)), "invalidData(Sunday omitted: 2026-03-15)") << id;
    }
}

TEST(CalendarEngineValidation, SeoulTimeZoneComesFromTheZoneDatabase) {
    const QTimeZone& seoul = CCCalendarEngine::seoulTimeZone();
    ASSERT_TRUE(seoul.isValid()) << "the system zone database has no Asia/Seoul: install tzdata";
    EXPECT_EQ(seoul.id(), QByteArray("Asia/Seoul"));
    // Seoul keeps the same offset all year, so a July date would reveal a zone with summer time.
    // Noon UTC is 21:00 there, 32400 seconds ahead.
    EXPECT_EQ(seoul.offsetFromUtc(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)), 9 * 3600);
}

TEST(CalendarEngineValidation, AvailableObservancesLeadWithTheBuiltInOnesAndKeepTheFirstOfEachID) {
    auto d = validYear();
    // Indexes follow from the weeks since 4 January: 5 April is 91 days later and gives 13, 1
    // November gives 43 and 22 February gives 7. The records are filled in another order than they
    // stand in the list, so the result shows that their place in the year counts.
    d.days[sundayIndex(4, 5)].baseObservanceID = "easter";  // built in: nothing new
    d.days[sundayIndex(4, 5)].commemorations = {CCObservance("dawn", q(u8"새벽"))};
    // This reference points into d.days, so nothing may be added to or removed from that list
    // while it is in use.
    auto& allSaints = d.days[sundayIndex(11, 1)];
    allSaints.baseSeason = q(u8"모든 성도 주일");
    allSaints.baseObservanceID = "all-saints";
    // Neither entry adds anything: "dawn" was already met on 5 April and keeps that name, and
    // "easter" is a built-in id, so the name "x" is dropped.
    allSaints.commemorations = {CCObservance("dawn", q(u8"다른 이름")), CCObservance("easter", "x")};
    d.days[sundayIndex(2, 22)].commemorations = {CCObservance("march", q(u8"삼월"), q(u8"3월"))};
    // Periods come after all days, so "lent" ends the list even though it starts before the first
    // record that adds an observance. The second period repeats the id "march" from 22 February,
    // and its other name is ignored.
    d.periods = {period("lent-2026", CCObservance("lent", q(u8"사순절")), {2026, 2, 18}, {2026, 4, 4}, 0),
                 period("again", CCObservance("march", q(u8"다시")), {2026, 3, 1}, {2026, 3, 2}, 0)};
    const CCCalendarEngine engine(d, CCCalendarEngine::seoulTimeZone());
    const auto& available = engine.availableObservances();
    // The 25 built-in observances are followed by four new ones, 29 in all. Repeated ids do not
    // raise the count.
    ASSERT_EQ(available.size(), 25 + 4);
    EXPECT_EQ(available.mid(0, 25), CCImportantObservance::defaults());
    EXPECT_EQ(available.mid(25), (QList<CCObservance>{
                                     CCObservance("march", q(u8"삼월"), q(u8"3월")),
                                     CCObservance("dawn", q(u8"새벽")),
                                     CCObservance("all-saints", q(u8"모든 성도 주일")),
                                     CCObservance("lent", q(u8"사순절")),
                                 }));
    EXPECT_EQ(engine.dataVersion(), "TEST-2026.1");
    EXPECT_EQ(engine.timeZone(), CCCalendarEngine::seoulTimeZone());
}

TEST(CalendarEngineValidation, BaseObservanceTakesTheBuiltInNameOrTheSeason) {
    CCDayRecord r = dayRecord({2026, 4, 5}, q(u8"부활절"), 0);
    // A season name alone does not make an observance; without a baseObservanceID the result is
    // empty.
    EXPECT_FALSE(CCCalendarEngine::baseObservance(r));
    r.baseObservanceID = "easter";
    // For a known id the built-in name wins and the record's season is kept as the third value.
    // For the unknown "sunrise" below, the season fills both places.
    EXPECT_EQ(CCCalendarEngine::baseObservance(r), CCObservance("easter", q(u8"부활주일"), q(u8"부활절")));
    r.baseObservanceID = "sunrise";
    EXPECT_EQ(CCCalendarEngine::baseObservance(r), CCObservance("sunrise", q(u8"부활절"), q(u8"부활절")));
}
