/*
 * Turns decoded calendar data into a validated year, or throws. The constructor checks the schema,
 * then the days, the periods, the coverage of source rows and the Sundays, and after that gathers
 * the observance list. Only then does it store the year in m_year, which the accessors read, so an
 * engine that exists has passed all these checks.
 */
#include "CCCalendarEngine.h"
#include "CCCalendarEngineYear.h"
#include "CCImportantObservance.h"
#include "CCReferenceParser.h"
#include "CCText.h"
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcCalendar, "quillmere.calendar")

[[noreturn]] void failData(const QString& message) { throw CCCalendarError::invalidData(message); }

// Ties a day or period to the file it came from: its digest, URL and check time must repeat the
// file's own, and its row must exist. With a sourceRowCount of 9, rows 0 to 8 pass and row 9
// fails. The constructor's row count relies on this range test.
void checkProvenance(const CCSource& source, const CCCalendarData& data) {
    const bool ok = source.rowIndex >= 0 && source.rowIndex < data.sourceRowCount &&
                    ccSameText(source.rawSHA256, data.rawSHA256) && ccSameText(source.url, data.sourceURL) &&
                    ccSameText(source.checkedAt, data.checkedAt);
    if (!ok) failData(QStringLiteral("Invalid source provenance"));
}

// Bundle ids must be unique within one day, but two days may share an id. The ids of the whole day
// are checked before any notation is parsed.
void checkReadings(const CCDayRecord& record) {
    QSet<QString> bundleIDs;
    for (const auto& bundle : record.bundles) {
        const QString key = ccTextKey(bundle.id);
        if (bundleIDs.contains(key)) failData(QStringLiteral("Duplicate bundle ID"));
        bundleIDs.insert(key);
    }
    for (const auto& bundle : record.bundles) {
        // Starts afresh for each bundle, so two bundles may both hold a slot of the same kind. It
        // is indexed by the kind's enum value, so a kind with a value above 3 would need a larger
        // array.
        bool kindSeen[4] = {};
        for (const auto& slot : bundle.readings) {
            bool& seen = kindSeen[size_t(slot.kind)];
            if (seen) failData(QStringLiteral("Duplicate reading slot"));
            seen = true;
        }
        for (const auto& slot : bundle.readings) {
            // Parsing the notation again and comparing it with the stored alternatives keeps the
            // displayed text and the ranges from drifting apart. A slot without alternatives is
            // refused first, with its own message.
            if (slot.alternatives.isEmpty()) failData(QStringLiteral("No reading alternative"));
            // The parser's error passes through unchanged.
            const auto parsed = CCReferenceParser::parse(slot.originalNotation);
            if (parsed != slot.alternatives)
                failData(QStringLiteral("Reference/range mismatch: ") + slot.originalNotation);
        }
    }
}

// The built-in observances are marked as seen before any data is offered, so a built-in entry wins
// over one in the file with the same id. After that the first offer of an id is kept, with a day's
// base observance ahead of its commemorations.
QList<CCObservance> collectObservances(const CCCalendarData& data) {
    QList<CCObservance> out = CCImportantObservance::defaults();
    QSet<QString> seen;
    for (const auto& o : out) seen.insert(ccTextKey(o.id));
    auto offer = [&](const CCObservance& o) {
        const QString key = ccTextKey(o.id);
        if (seen.contains(key)) return;
        seen.insert(key);
        out.append(o);
    };
    for (const auto& record : data.days) {
        if (auto base = CCCalendarEngine::baseObservance(record)) offer(*base);
        for (const auto& c : record.commemorations) offer(c);
    }
    for (const auto& period : data.periods) offer(period.observance);
    return out;
}

}  // namespace

// If the zone is missing, the problem is logged once and the invalid zone is still returned;
// nothing is thrown here.
const QTimeZone& CCCalendarEngine::seoulTimeZone() {
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Asia/Seoul"));
        if (!z.isValid()) qCCritical(lcCalendar) << "the time zone database has no Asia/Seoul (install tzdata)";
        return z;
    }();
    return zone;
}

std::optional<CCObservance> CCCalendarEngine::baseObservance(const CCDayRecord& record) {
    if (!record.baseObservanceID) return std::nullopt;
    const QString& id = *record.baseObservanceID;
    // The season serves as the name until a built-in entry with the same id replaces it.
    QString name = record.baseSeason;
    for (const auto& builtIn : CCImportantObservance::defaults()) {
        if (ccSameText(builtIn.id, id)) {
            name = builtIn.name;
            break;
        }
    }
    return CCObservance(id, name, record.baseSeason);
}

CCCalendarEngine::CCCalendarEngine(const CCCalendarData& data, const QTimeZone& zone) {
    if (data.schemaVersion != 1) throw CCCalendarError::unsupportedSchema();
    // The values follow the field order of Year, so a field added or moved there must be matched
    // here. Observances and records start empty and are filled below.
    auto year = std::make_shared<Year>(Year{CCGregorianCalendar(zone), {}, data.dataVersion, {}, data.periods, {data.year}});
    const CCGregorianCalendar& calendar = year->calendar;
    // A set, because several days and periods may come from one row. With a sourceRowCount of 3
    // and records from rows 0, 1 and 1, it holds two entries and the coverage check fails.
    QSet<int64_t> usedRows;

    for (const auto& record : data.days) {
        // The map holds just the days accepted so far, so finding the date in it means an earlier
        // record already used it.
        if (!calendar.isValid(record.date) || record.date.year != data.year || year->records.count(record.date))
            failData(QStringLiteral("Invalid or duplicate date: ") + record.date.description());
        // Either a season or a bundle is enough; a day with neither carries nothing to show.
        if (record.baseSeason.isEmpty() && record.bundles.isEmpty()) failData(QStringLiteral("Empty calendar record"));
        checkProvenance(record.source, data);
        usedRows.insert(record.source.rowIndex);
        checkReadings(record);
        year->records.emplace(record.date, record);
    }

    QSet<QString> periodIDs;
    for (const auto& period : data.periods) {
        // Both ends are inclusive and must lie in the data's year. A one-day period with equal
        // ends passes, while one running from 31 December to 5 January fails.
        const bool ok = calendar.isValid(period.start) && calendar.isValid(period.end) &&
                        period.end.year == period.start.year && !(period.end < period.start) &&
                        period.start.year == data.year && period.end.year == data.year &&
                        !periodIDs.contains(ccTextKey(period.id));
        if (!ok) failData(QStringLiteral("Invalid/duplicate period"));
        periodIDs.insert(ccTextKey(period.id));
        checkProvenance(period.source, data);
        usedRows.insert(period.source.rowIndex);
    }

    // Every used row lies in 0 ..< sourceRowCount, so covering them all is a matter of count;
    // a negative count is never covered.
    if (data.sourceRowCount < 0 || usedRows.size() != data.sourceRowCount)
        failData(QStringLiteral("Source rows omitted"));

    // Weekdays may be left out of the data, but each Sunday of the year needs a record.
    const auto sundays = calendar.sundaysOf(data.year);
    if (!sundays) failData(QStringLiteral("Calendar year cannot be formed: %1").arg(data.year));
    for (const auto& sunday : *sundays)
        if (!year->records.count(sunday)) failData(QStringLiteral("Sunday omitted: ") + sunday.description());

    year->availableObservances = collectObservances(data);
    m_year = std::move(year);
}

// The accessors return references into the shared year, valid only while some copy of the engine
// still holds it.
const QTimeZone& CCCalendarEngine::timeZone() const { return m_year->calendar.zone(); }
const QList<CCObservance>& CCCalendarEngine::availableObservances() const { return m_year->availableObservances; }
const QString& CCCalendarEngine::dataVersion() const { return m_year->dataVersion; }
