// Feeds arbitrary bytes to the church calendar's readers: the integrity record, the year
// file (whose re-encoding must read back equal, and which the engine then validates and
// queries) and the reference parser.
#include "church-calendar-engine/CCCalendarData.h"
#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include "church-calendar-engine/CCReferenceParser.h"
#include "church-calendar-engine/CCResourceIntegrity.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// Notices are unique by id and ordered by start day.
void checkSnapshot(const CCSnapshot& s) {
    QSet<QString> ids;
    for (qsizetype i = 0; i < s.auxiliaryNotices.size(); ++i) {
        const auto& n = s.auxiliaryNotices[i];
        if (ids.contains(n.id)) std::abort();
        ids.insert(n.id);
        // Equal start days pass; only a step backwards aborts.
        if (i > 0 && n.start < s.auxiliaryNotices[i - 1].start) std::abort();
    }
    // The two dates may be equal, which leaves room for a today that is itself a Sunday.
    if (s.sunday < s.today) std::abort();
}

// A year file can read well and still be refused here: the engine's constructor or a query may
// throw either caught error, which ends the walk early and counts as a valid outcome.
void exerciseEngine(const CCCalendarData& year) {
    try {
        const CCCalendarEngine engine(year, CCCalendarEngine::seoulTimeZone());
        // The engine's list must begin with the defaults in their own order, and entries after
        // them are not checked. mid gives at most 25 entries, so a 26th default would abort every
        // run until this number follows.
        if (engine.availableObservances().mid(0, 25) != CCImportantObservance::defaults()) std::abort();
        const CCSettings all(true, CCDisplayMode::all, {}, CCVerseMode::lectionary, CCReadingKind::gospel);
        const CCSettings important(true, CCDisplayMode::important, CCImportantObservance::defaultIDs(),
                                   CCVerseMode::lectionary, CCReadingKind::first);
        const QDate firstDay(int(year.year), 1, 1);
        for (int day = 0; day < 372; day += 3) {
            // The added seconds vary the time of day and, from day 87 (86,739 s), push the moment
            // past midnight. The last step, day 369, adds 367,893 s, a little over four days, so
            // the walk ends in the next January and also queries dates outside the file's year.
            const QDateTime at = firstDay.addDays(day).startOfDay(CCCalendarEngine::seoulTimeZone()).addSecs(day * 997);
            checkSnapshot(engine.snapshot(at, all));
            checkSnapshot(engine.snapshot(at, important));
            // Strictly later, because a result equal to the moment asked about would give a caller
            // stepping from refresh to refresh no progress.
            if (!(engine.nextRefreshDate(at) > at)) std::abort();
        }
    } catch (const CCCalendarError&) {
    } catch (const CCReferenceError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        // The result is dropped; the point is that bad input leaves only as a JsonDecodeError,
        // since any other exception escapes and ends the run.
        CCResourceIntegrity::decode(input);
    } catch (const qm::json::JsonDecodeError&) {
    }
    try {
        const auto year = CCCalendarData::decode(input);
        const auto again = CCCalendarData::decode(year.encode());
        if (again.days != year.days || again.periods != year.periods || again.year != year.year ||
            again.sourceRowCount != year.sourceRowCount)
            std::abort();
        exerciseEngine(year);
    } catch (const qm::json::JsonDecodeError&) {
    }
    // Short inputs are also tried as one reading notation.
    if (size <= 4096) {
        try {
            const auto alternatives = CCReferenceParser::parse(QString::fromUtf8(input));
            // A notation that cannot be read must throw, so a normal return owes at least one
            // alternative, each with at least one range.
            if (alternatives.isEmpty()) std::abort();
            for (const auto& a : alternatives)
                if (a.ranges.isEmpty()) std::abort();
        } catch (const CCReferenceError&) {
        }
    }
    return 0;
}
