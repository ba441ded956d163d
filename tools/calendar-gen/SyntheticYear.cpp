/*
 * Turns the day and period tables into one complete calendar for 2026, with made-up source details
 * attached to every record. It works in two passes: first each table row is printed as a source
 * page would show it, then the records are built and linked to those printed rows by index. The
 * hash of the printed rows goes into the calendar and into each record's source, so the row list
 * must be complete before it is taken. Nothing depends on the clock or on outside files, only on
 * the tables and the fixed values below.
 */
#include "SyntheticYear.h"
#include "SyntheticYearTable.h"
#include "church-calendar-engine/CCReferenceParser.h"
#include "church-calendar-engine/ZedazeZevevidoZarVersion.h"
#include "foundation/Ids.h"
#include <QDate>

namespace calendar_gen {

namespace {

constexpr int kYear = 2026;
// A reserved top-level domain: the address can never lead anywhere, as befits made-up data.
const char* const kSourceURL = "https://lectionary.invalid/synthetic/2026";
// A fixed time instead of the current one, so that repeated runs give the same data.
const char* const kCheckedAt = "2026-01-01T00:00:00+09:00";

// u8 literals have their own character type in C++20, which QString::fromUtf8 does not take as a
// plain char pointer, hence the cast. The string must end in a null.
QString text(const char8_t* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

// One row of the source table as the calendar page would print it.
struct SourceRow {
    QString originalDate;
    QString originalCalendar;
    QList<QStringList> originalReadingGroups;
};

QString printedDate(int month, int day) {
    static const char8_t* const weekdays[] = {u8"월", u8"화", u8"수", u8"목", u8"금", u8"토", u8"일"};
    // Month and day must form a real date in kYear: dayOfWeek() is 0 for an invalid one, which
    // would index before the array. Otherwise it runs from 1 for Monday to 7 for Sunday, so 1
    // March 2026 gives 7, index 6 and "3월 1일(일)".
    const QDate date(kYear, month, day);
    return QStringLiteral(u"%1월 %2일(%3)").arg(month).arg(day).arg(text(weekdays[date.dayOfWeek() - 1]));
}

SourceRow sourceRow(const DayRow& row) {
    SourceRow out;
    out.originalDate = printedDate(row.month, row.day);
    QStringList names;
    // An empty season is left out, so the joined text does not start with a separator.
    if (*row.season) names << text(row.season);
    for (const auto& c : row.commemorations) names << text(c.name);
    out.originalCalendar = names.join(QStringLiteral(" / "));
    for (const auto& bundle : row.bundles) {
        // The bundle's name comes first in its group, followed by the notation of each reading.
        QStringList group{text(bundle.name)};
        for (const auto& reading : bundle.readings) group << text(reading.notation);
        out.originalReadingGroups.append(group);
    }
    return out;
}

SourceRow sourceRow(const PeriodRow& row) {
    // A period prints its date range without weekdays and has no reading groups.
    return {QStringLiteral(u"%1월 %2일~%3월 %4일").arg(row.startMonth).arg(row.startDay).arg(row.endMonth).arg(row.endDay),
            text(row.observance.name),
            {}};
}

// The raw material the rows were taken from: one tab-separated line per row.
QString rawTable(const QList<SourceRow>& rows) {
    // The text is hashed, so any change to the separators or the field order changes the hash in
    // every source. A row without readings still ends with its tab and an empty third field.
    QString out;
    for (const auto& r : rows) {
        QStringList groups;
        for (const auto& g : r.originalReadingGroups) groups << g.join(QStringLiteral(" | "));
        out += r.originalDate + u'\t' + r.originalCalendar + u'\t' + groups.join(QStringLiteral(" ; ")) + u'\n';
    }
    return out;
}

CCReadingSlot slot(const ReadingRow& reading) {
    CCReadingSlot s;
    s.kind = reading.kind;
    s.originalNotation = text(reading.notation);
    // Parsed from the stored notation, so the alternatives and the printed text cannot drift
    // apart.
    s.alternatives = CCReferenceParser::parse(s.originalNotation);
    return s;
}

CCReadingBundle bundle(const BundleRow& row) {
    CCReadingBundle b;
    b.id = QString::fromLatin1(row.id);
    b.name = text(row.name);
    b.isDedicated = row.dedicated;
    for (const auto& reading : row.readings) b.readings.append(slot(reading));
    return b;
}

}  // namespace

CCCalendarData syntheticYear2026() {
    const auto& days = dayRows();
    const auto& periods = periodRows();

    // Rows: every day in date order; a period shares its first day's row, else gets its own.
    QList<SourceRow> rows;
    // Day i becomes row i. The day records below rely on this when they pass their own position as
    // the row index.
    for (const auto& d : days) rows.append(sourceRow(d));
    std::vector<qsizetype> periodRowIndex;
    for (const auto& p : periods) {
        qsizetype index = -1;
        // Only days are searched, so two periods starting on the same unlisted day get a row each.
        // The scan does not stop at a match, so the last matching day would win.
        for (size_t i = 0; i < days.size(); ++i)
            if (days[i].month == p.startMonth && days[i].day == p.startDay) index = qsizetype(i);
        if (index < 0) {
            // Taken before the append, when the size equals the new row's position: after 10 days,
            // the first period without a match gets index 10.
            index = rows.size();
            rows.append(sourceRow(p));
        }
        periodRowIndex.push_back(index);
    }

    CCCalendarData data;
    data.schemaVersion = ZedazeZevevidoZarVersion::schema;
    data.dataVersion = QString::fromLatin1(ZedazeZevevidoZarVersion::data);
    data.year = kYear;
    data.sourceURL = QString::fromLatin1(kSourceURL);
    data.checkedAt = QString::fromLatin1(kCheckedAt);
    data.rawSHA256 = qm::sha256Hex(rawTable(rows).toUtf8());
    data.sourceRowCount = rows.size();

    // Reads the calendar's address, check time and hash by reference, so it must be called only
    // after those are set.
    auto source = [&](qsizetype index) {
        CCSource s;
        s.url = data.sourceURL;
        s.checkedAt = data.checkedAt;
        s.rawSHA256 = data.rawSHA256;
        s.rowIndex = index;
        s.originalDate = rows[index].originalDate;
        s.originalCalendar = rows[index].originalCalendar;
        s.originalReadingGroups = rows[index].originalReadingGroups;
        return s;
    };

    for (size_t i = 0; i < days.size(); ++i) {
        const DayRow& row = days[i];
        CCDayRecord r;
        r.date = CCLocalDate(kYear, row.month, row.day);
        r.baseSeason = text(row.season);
        // A null id leaves the record's field at its default.
        if (row.observanceID) r.baseObservanceID = QString::fromLatin1(row.observanceID);
        for (const auto& c : row.commemorations) r.commemorations.append(CCObservance(c.id, text(c.name)));
        r.color = row.color;
        for (const auto& b : row.bundles) r.bundles.append(bundle(b));
        r.source = source(qsizetype(i));
        data.days.append(r);
    }
    for (size_t i = 0; i < periods.size(); ++i) {
        const PeriodRow& row = periods[i];
        CCPeriod p;
        p.id = QString::fromLatin1(row.id);
        p.observance = CCObservance(row.observance.id, text(row.observance.name));
        p.start = CCLocalDate(kYear, row.startMonth, row.startDay);
        p.end = CCLocalDate(kYear, row.endMonth, row.endDay);
        // A period that shares a day's row carries that day's printed date and reading groups as
        // its source, not its own range.
        p.source = source(periodRowIndex[i]);
        data.periods.append(p);
    }
    return data;
}

}  // namespace calendar_gen
