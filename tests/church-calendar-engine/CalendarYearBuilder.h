#pragma once
// A small, valid calendar year built in code: one record for each of the 52 Sundays of 2026,
// each on its own source row, the first with a gospel reading. Tests change one thing and
// look at what the engine makes of it.
#include "church-calendar-engine/CCCalendarData.h"
#include <QDate>

#include "CalendarTestSupport.h"

namespace cc_test {

inline const QString kURL = QStringLiteral("https://example.invalid/calendar");
inline const QString kCheckedAt = QStringLiteral("2026-01-02");
inline const QString kRawSHA = QStringLiteral("00ff");

inline CCSource sourceRow(int64_t row) {
    CCSource s;
    s.url = kURL;
    s.checkedAt = kCheckedAt;
    s.rawSHA256 = kRawSHA;
    s.rowIndex = row;
    s.originalDate = QStringLiteral("row %1").arg(row);
    return s;
}

// A gospel slot whose stored alternative is written out here, not taken from the parser.
inline CCReadingSlot gospelJohn1() {
    CCReadingSlot slot;
    slot.kind = CCReadingKind::gospel;
    slot.originalNotation = q(u8"요한복음 1:1-5");
    slot.alternatives = {{q(u8"요한복음 1:1-5"), {CCReadingRange("John", q(u8"요한복음"), 1, 1, 1, 5, false)}, {}}};
    return slot;
}

inline CCReadingBundle bundle(const QString& id, bool dedicated, QList<CCReadingSlot> readings) {
    CCReadingBundle b;
    b.id = id;
    b.name = id + QStringLiteral(" name");
    b.isDedicated = dedicated;
    b.readings = std::move(readings);
    return b;
}

inline CCDayRecord dayRecord(const CCLocalDate& date, const QString& season, int64_t row) {
    CCDayRecord r;
    r.date = date;
    r.baseSeason = season;
    r.color = CCLiturgicalColor::green;
    r.source = sourceRow(row);
    return r;
}

inline CCPeriod period(const QString& id, const CCObservance& observance, const CCLocalDate& start,
                       const CCLocalDate& end, int64_t row) {
    CCPeriod p;
    p.id = id;
    p.observance = observance;
    p.start = start;
    p.end = end;
    p.source = sourceRow(row);
    return p;
}

inline CCCalendarData validYear() {
    CCCalendarData d;
    d.schemaVersion = 1;
    d.dataVersion = QStringLiteral("TEST-2026.1");
    d.year = 2026;
    d.sourceURL = kURL;
    d.checkedAt = kCheckedAt;
    d.rawSHA256 = kRawSHA;
    QDate sunday(2026, 1, 4);
    for (int i = 0; i < 52; ++i, sunday = sunday.addDays(7))
        d.days.append(dayRecord({sunday.year(), sunday.month(), sunday.day()}, QStringLiteral("season %1").arg(i + 1), i));
    d.days[0].bundles = {bundle("b1", false, {gospelJohn1()})};
    d.sourceRowCount = 52;
    return d;
}

// The index of the day record of a date in validYear() (Sundays only).
inline qsizetype sundayIndex(int month, int day) { return QDate(2026, 1, 4).daysTo(QDate(2026, month, day)) / 7; }

}  // namespace cc_test
