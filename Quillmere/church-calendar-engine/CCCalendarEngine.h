#pragma once
// The church calendar engine: one validated year of calendar data, answering for any
// instant which Sunday comes next, its season, colour, commemorations, dated notices and
// reading. Immutable once built; copies share the year and are safe on any thread.
#include "CCCalendarData.h"
#include "CCCalendarError.h"
#include "CCClock.h"
#include "CCSettings.h"
#include "CCSnapshot.h"
#include <QSet>
#include <QTimeZone>
#include <memory>
#include <optional>

class CCCalendarEngine {
public:
    // "Asia/Seoul", made once. The application always builds its engine with it.
    static const QTimeZone& seoulTimeZone();

    // The library's own "calendar-2026.json" and "integrity.json" (built-in resources).
    // Throws CCCalendarError::resourceMissing when either is not there, else as verified().
    static CCCalendarEngine bundled(const QTimeZone& zone);
    // The same from another folder holding the two files under their names.
    static CCCalendarEngine bundled(const QTimeZone& zone, const QString& resourceFolder);
    // Where bundled(zone) looks.
    static QString builtInResourceFolder();

    // Proves the calendar file against its integrity record (size and SHA-256 of the exact
    // bytes), then decodes and validates it. Throws qm::files::FileError (unreadable or over
    // the size cap), qm::json::JsonDecodeError (integrity record first, then the calendar),
    // CCCalendarError or CCReferenceError.
    static CCCalendarEngine verified(const QString& calendarPath, const QString& integrityPath,
                                     const QTimeZone& zone);

    // Checks every relation the decoding cannot (dates, provenance, readings against the
    // reference parser, row coverage, a record for every Sunday). Throws
    // CCCalendarError::unsupportedSchema, CCCalendarError::invalidData or CCReferenceError.
    CCCalendarEngine(const CCCalendarData& data, const QTimeZone& zone);

    const QTimeZone& timeZone() const;
    // The 25 built-in important observances first, then every other observance of the year
    // (base observances and commemorations of the days, then the periods), first of each id.
    const QList<CCObservance>& availableObservances() const;
    const QString& dataVersion() const;

    // The day of an instant in the engine's zone.
    CCLocalDate localDate(const QDateTime& instant) const;
    // 00:00 of the day after the instant's day, in the engine's zone; always later than it.
    QDateTime nextRefreshDate(const QDateTime& after) const;
    // Nothing for dates outside the year and weekdays the file leaves out.
    std::optional<CCDayRecord> record(const CCLocalDate& date) const;
    CCSnapshot snapshot(const QDateTime& at, const CCSettings& settings) const;
    // Reads the clock once.
    CCSnapshot snapshot(const CCClock& clock, const CCSettings& settings) const;

    // The observance a day itself is: its baseObservanceID, named after the built-in entry of
    // that id when there is one, else after the day's season; the season is the original name.
    static std::optional<CCObservance> baseObservance(const CCDayRecord& record);

    // Size caps of the two files, checked before their bytes are read.
    static constexpr qint64 kMaxCalendarBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxIntegrityBytes = 64 * 1024;

    struct Year;  // the validated year (shared between copies)

private:
    static CCCalendarEngine fromBytes(const QByteArray& calendarBytes, const QByteArray& integrityBytes,
                                      const QTimeZone& zone);
    std::shared_ptr<const Year> m_year;
};
