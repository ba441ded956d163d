#pragma once
// The user's church-calendar choices, stored as one JSON record. All six keys are required
// when reading: a record that lacks one, has a wrong type or an unknown raw value is not
// read at all (nothing is salvaged from it).
#include "church-calendar/ChurchCalendarBibleMode.h"
#include "church-calendar/ChurchCalendarDisplayMode.h"
#include "church-calendar/ChurchCalendarReadingKind.h"
#include "church-calendar-engine/CCSettings.h"
#include <QByteArray>
#include <QSet>

namespace qm {

struct ChurchCalendarPreferences {
    bool isEnabled = true;
    ChurchCalendarDisplayMode displayMode = ChurchCalendarDisplayMode::importantOnly;
    bool usesDefaultImportantList = true;
    QSet<QString> importantCommemorationIDs;
    ChurchCalendarBibleMode bibleMode = ChurchCalendarBibleMode::existingBible;
    ChurchCalendarReadingKind readingKind = ChurchCalendarReadingKind::gospel;

    bool operator==(const ChurchCalendarPreferences&) const = default;  // the ids as sets

    // The built-in 25 ids while the default list is in use, else the user's own list.
    QSet<QString> effectiveImportantIDs() const;
    // The engine's settings; `all` asks the engine for the gospel.
    CCSettings ccSettings() const;

    // Throws json::JsonDecodeError for anything but a complete record.
    static ChurchCalendarPreferences decode(const QByteArray& json);
    QByteArray encode() const;  // compact; the ids sorted so the bytes are stable
};

}  // namespace qm
