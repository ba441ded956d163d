#pragma once
// The caller's calendar choices that shape a snapshot. Every construction names all five;
// the library has no defaults of its own.
#include "CCDisplayMode.h"
#include "CCReadingKind.h"
#include "CCVerseMode.h"
#include <QSet>
#include <QString>

namespace qm::json {
class JsonNode;
class JsonValue;
}  // namespace qm::json

struct CCSettings {
    bool isEnabled;
    CCDisplayMode displayMode;
    QSet<QString> importantIDs;  // observance ids shown in `important` mode
    CCVerseMode verseMode;
    CCReadingKind readingKind;

    CCSettings(bool isEnabled, CCDisplayMode displayMode, QSet<QString> importantIDs, CCVerseMode verseMode,
               CCReadingKind readingKind);

    // Puts the 25 built-in important ids into importantIDs; nothing else changes.
    void restoreImportantDefaults();
    // importantIDs under canonical equivalence, ignoring form differences of the same id.
    bool isImportant(const QString& observanceID) const;

    // importantIDs compared as sets.
    bool operator==(const CCSettings& o) const;

    // All five keys required; importantIDs is an array in no order, repeats collapse.
    static CCSettings fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;  // importantIDs written sorted, so the output is stable
};
