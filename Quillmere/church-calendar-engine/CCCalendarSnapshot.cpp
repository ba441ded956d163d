/*
 * Answers questions about dates from the validated year and changes nothing in it. A snapshot is
 * built in stages: it places today and the coming Sunday, takes over that Sunday's record, gathers
 * notices from periods and then from single days, removes repeats, sorts, and finally chooses the
 * reading. The stages depend on their order, since the notices use isTodaySunday and the
 * commemorations already kept.
 */
#include "CCCalendarEngine.h"
#include "CCCalendarEngineYear.h"
#include "CCLectionarySelector.h"
#include "CCText.h"
#include <algorithm>

CCLocalDate CCCalendarEngine::localDate(const QDateTime& instant) const { return m_year->calendar.localDate(instant); }

// Going back to the start of the day before adding one gives midnight instead of the same time
// tomorrow: 15:30 on 4 April gives 00:00 on 5 April.
QDateTime CCCalendarEngine::nextRefreshDate(const QDateTime& after) const {
    const auto& calendar = m_year->calendar;
    return calendar.addingDays(calendar.startOfDay(after), 1);
}

std::optional<CCDayRecord> CCCalendarEngine::record(const CCLocalDate& date) const {
    const auto it = m_year->records.find(date);
    if (it == m_year->records.end()) return std::nullopt;
    return it->second;
}

CCSnapshot CCCalendarEngine::snapshot(const CCClock& clock, const CCSettings& settings) const {
    return snapshot(clock.now(), settings);
}

namespace {

// Both ends count, so a period from the 5th to the 7th covers the 5th and the 7th.
bool periodCovers(const CCPeriod& p, const QString& observanceID, const CCLocalDate& day) {
    return ccSameText(p.observance.id, observanceID) && !(day < p.start) && !(p.end < day);
}

}  // namespace

CCSnapshot CCCalendarEngine::snapshot(const QDateTime& at, const CCSettings& settings) const {
    const Year& year = *m_year;
    const auto& calendar = year.calendar;
    // This filter applies to commemorations and notices; the season, colour and reading are not
    // affected by it.
    const bool importantOnly = settings.displayMode == CCDisplayMode::important;

    CCSnapshot s;
    s.today = calendar.localDate(at);
    const int weekday = calendar.weekday(at);
    s.isTodaySunday = weekday == 1;
    // Weekdays count from 1 for Sunday. Monday (2) gives 6 days ahead, Saturday (7) gives 1, and
    // Sunday gives 7 % 7 = 0, so a Sunday is its own coming Sunday.
    s.sunday = calendar.localDate(calendar.addingDays(at, (8 - weekday) % 7));
    // The switch is only passed along; a disabled calendar still gets a fully filled snapshot.
    s.isEnabled = settings.isEnabled;

    // The coming Sunday can lie beyond the loaded year. With 2026 data, Monday 28 December 2026
    // leads to 3 January 2027, which has no record, so the pointer stays null and the status is
    // yearPreparing.
    const auto found = year.records.find(s.sunday);
    const CCDayRecord* sundayRecord = found != year.records.end() ? &found->second : nullptr;
    const bool covered = sundayRecord && year.coveredYears.contains(s.sunday.year);
    s.dataStatus = covered ? CCDataStatus::available : CCDataStatus::yearPreparing;

    if (sundayRecord) {
        const CCDayRecord& r = *sundayRecord;
        s.baseSeason = r.baseSeason;
        s.color = r.color;
        s.source = r.source;
        for (const auto& c : r.commemorations) {
            // A commemoration is dropped when it would repeat the day itself, either by the base
            // observance's id or by the season's name.
            if (r.baseObservanceID && ccSameText(c.id, *r.baseObservanceID)) continue;
            if (ccSameText(c.name, r.baseSeason)) continue;
            if (importantOnly && !settings.isImportant(c.id)) continue;
            const bool repeated = std::any_of(s.commemorations.begin(), s.commemorations.end(),
                                              [&](const CCObservance& kept) { return ccSameText(kept.id, c.id); });
            if (!repeated) s.commemorations.append(c);
        }
    }

    const CCLocalDate& today = s.today;
    const CCLocalDate& sunday = s.sunday;
    QList<CCAuxiliaryNotice> notices;

    // Periods under way, starting today, or starting before the coming Sunday.
    for (const auto& p : year.periods) {
        if (importantOnly && !settings.isImportant(p.observance.id)) continue;
        CCAuxiliaryTiming timing;
        // The start is compared with today first, so a period beginning today is never called
        // ongoing. On Wednesday 1 April 2026, one that began on 30 March and ends today is
        // ongoing, one starting on 3 April is upcoming, and one starting on Sunday 5 April is left
        // out.
        if (p.start == today) timing = CCAuxiliaryTiming::today;
        else if (p.start < today) {
            if (p.end < today) continue;
            timing = CCAuxiliaryTiming::ongoing;
        } else {
            // Announced only on the weekdays before the Sunday it precedes.
            if (s.isTodaySunday || !(p.start < sunday)) continue;
            timing = CCAuxiliaryTiming::upcoming;
        }
        notices.append({p.id, p.observance, p.start, p.end, timing});
    }

    // One-day observances in the window: today alone on a Sunday, else today up to the Saturday.
    QList<QString> sundayIDs;
    // These ids matter only when today is the Sunday: its base observance and kept commemorations
    // are already in the snapshot and must not return as notices.
    for (const auto& c : s.commemorations) sundayIDs.append(c.id);
    if (sundayRecord && sundayRecord->baseObservanceID) sundayIDs.append(*sundayRecord->baseObservanceID);
    // lower_bound also works when today has no record; the scan then starts at the next recorded
    // day.
    const auto first = year.records.lower_bound(today);
    const auto last = s.isTodaySunday ? year.records.upper_bound(today) : year.records.lower_bound(sunday);
    // (The date test only guards against an instant the calendar could not place.)
    for (auto it = first; it != last && it != year.records.end() && !(sunday < it->first); ++it) {
        const CCLocalDate& day = it->first;
        const CCDayRecord& r = it->second;
        QList<CCObservance> observances;
        // The base observance goes first, so if a commemoration of that day has the same id, the
        // removal of repeats below keeps the base entry.
        if (auto base = baseObservance(r)) observances.append(*base);
        observances.append(r.commemorations);
        for (const auto& o : observances) {
            if (importantOnly && !settings.isImportant(o.id)) continue;
            if (s.isTodaySunday &&
                std::any_of(sundayIDs.begin(), sundayIDs.end(), [&](const QString& id) { return ccSameText(id, o.id); }))
                continue;
            // A period of the same observance over that day speaks for it, even one filtered out above.
            if (std::any_of(year.periods.begin(), year.periods.end(),
                            [&](const CCPeriod& p) { return periodCovers(p, o.id, day); }))
                continue;
            // Adding the day to the id keeps one observance on two different days as two notices.
            notices.append({o.id + u'-' + day.description(), o, day, day,
                            day == today ? CCAuxiliaryTiming::today : CCAuxiliaryTiming::upcoming});
        }
    }

    // First of each id (periods first), then by start day and id in code-point order.
    QSet<QString> seen;
    for (const auto& n : notices) {
        // Notices are compared by text key, and the earlier one stays. Because periods were
        // appended first, a period wins if a one-day notice has the same id.
        const QString key = ccTextKey(n.id);
        if (seen.contains(key)) continue;
        seen.insert(key);
        s.auxiliaryNotices.append(n);
    }
    std::stable_sort(s.auxiliaryNotices.begin(), s.auxiliaryNotices.end(),
                     [](const CCAuxiliaryNotice& a, const CCAuxiliaryNotice& b) {
                         // Sorting by start puts ongoing periods ahead of today's notices, and
                         // those ahead of upcoming ones. The id settles equal starts, so the order
                         // does not depend on the file.
                         if (a.start != b.start) return a.start < b.start;
                         return ccTextLess(a.id, b.id);
                     });

    // The existing mode is tested first, so it applies even when the year has no data. The last
    // branch dereferences sundayRecord and relies on covered being true only when that pointer is
    // set.
    if (settings.verseMode == CCVerseMode::existing) s.reading = CCSelectedReading::existingMode(settings.readingKind);
    else if (!covered) s.reading = CCSelectedReading::yearPreparing(settings.readingKind);
    else s.reading = CCLectionarySelector::select(sundayRecord->bundles, settings.readingKind);
    return s;
}
