/*
 * Turns the stored choices into and out of their JSON form, and translates them into the settings
 * that the calendar engine takes. Decoding builds a fresh value and returns it only when every
 * field has been read, so an exception midway leaves the caller with no half-filled record. The
 * raw value strings are part of the stored format, while the display names serve only the screen.
 */
#include "church-calendar/ChurchCalendarPreferences.h"

#include "church-calendar-engine/CCImportantObservance.h"
#include "foundation/Json.h"
#include <algorithm>

namespace qm {

// Anything other than `all` yields "importantOnly", so a further mode would need its own branch
// here and in rawValue for the Bible mode below.
QString rawValue(ChurchCalendarDisplayMode mode) {
    return mode == ChurchCalendarDisplayMode::all ? QStringLiteral("all") : QStringLiteral("importantOnly");
}

QString rawValue(ChurchCalendarBibleMode mode) {
    return mode == ChurchCalendarBibleMode::existingBible ? QStringLiteral("existingBible") : QStringLiteral("lectionary");
}

QString rawValue(ChurchCalendarReadingKind kind) {
    switch (kind) {
    case ChurchCalendarReadingKind::all: return QStringLiteral("all");
    case ChurchCalendarReadingKind::oldTestamentOrActs: return QStringLiteral("oldTestamentOrActs");
    case ChurchCalendarReadingKind::psalm: return QStringLiteral("psalm");
    case ChurchCalendarReadingKind::epistle: return QStringLiteral("epistle");
    case ChurchCalendarReadingKind::gospel: return QStringLiteral("gospel");
    }
    // Reached only by a value outside the listed cases, such as one made by a cast; the result is
    // then a null string.
    return {};
}

// Since encode stores rawValue and not this label, the wording can change without touching saved
// records.
QString displayName(ChurchCalendarReadingKind kind) {
    switch (kind) {
    case ChurchCalendarReadingKind::all: return QStringLiteral("모두");
    case ChurchCalendarReadingKind::oldTestamentOrActs: return QStringLiteral("구약·사도행전");
    case ChurchCalendarReadingKind::psalm: return QStringLiteral("시편");
    case ChurchCalendarReadingKind::epistle: return QStringLiteral("서신서");
    case ChurchCalendarReadingKind::gospel: return QStringLiteral("복음서");
    }
    return {};
}

QSet<QString> ChurchCalendarPreferences::effectiveImportantIDs() const {
    // The user's own list is ignored here but not cleared, so it takes effect again once the
    // default list is switched off.
    return usesDefaultImportantList ? CCImportantObservance::defaultIDs() : importantCommemorationIDs;
}

CCSettings ChurchCalendarPreferences::ccSettings() const {
    CCReadingKind kind = CCReadingKind::gospel;
    switch (readingKind) {
    // The engine's settings carry a single reading kind, so `all` and `gospel` come out the same;
    // code that must tell them apart has to look at readingKind itself.
    case ChurchCalendarReadingKind::all:
    case ChurchCalendarReadingKind::gospel: kind = CCReadingKind::gospel; break;
    case ChurchCalendarReadingKind::oldTestamentOrActs: kind = CCReadingKind::first; break;
    case ChurchCalendarReadingKind::psalm: kind = CCReadingKind::psalm; break;
    case ChurchCalendarReadingKind::epistle: kind = CCReadingKind::epistle; break;
    }
    return CCSettings(isEnabled, displayMode == ChurchCalendarDisplayMode::all ? CCDisplayMode::all : CCDisplayMode::important,
                      effectiveImportantIDs(),
                      bibleMode == ChurchCalendarBibleMode::lectionary ? CCVerseMode::lectionary : CCVerseMode::existing, kind);
}

ChurchCalendarPreferences ChurchCalendarPreferences::decode(const QByteArray& bytes) {
    const json::JsonValue root = json::parse(bytes, 16);
    const json::JsonNode node(root);
    ChurchCalendarPreferences p;
    p.isEnabled = node[QStringLiteral("isEnabled")].toBool();
    p.displayMode = decodeRawValue<ChurchCalendarDisplayMode>(node[QStringLiteral("displayMode")]);
    p.usesDefaultImportantList = node[QStringLiteral("usesDefaultImportantList")].toBool();
    QSet<QString> ids;
    // A set absorbs repeats: the stored ids a, b, a become the two ids a and b.
    for (const json::JsonNode& id : node[QStringLiteral("importantCommemorationIDs")].elements()) ids.insert(id.toString());
    p.importantCommemorationIDs = ids;
    p.bibleMode = decodeRawValue<ChurchCalendarBibleMode>(node[QStringLiteral("bibleMode")]);
    p.readingKind = decodeRawValue<ChurchCalendarReadingKind>(node[QStringLiteral("readingKind")]);
    return p;
}

QByteArray ChurchCalendarPreferences::encode() const {
    // The user's ids are written even while the default list is in use, so a save and a later load
    // keep them. A set has no fixed order, hence the sort before writing.
    QStringList ids(importantCommemorationIDs.begin(), importantCommemorationIDs.end());
    std::sort(ids.begin(), ids.end());
    std::vector<json::JsonValue> items;
    for (const QString& id : ids) items.push_back(json::JsonValue::string(id));
    // The key names here must match those that decode asks for, since it needs all six.
    return json::write(json::JsonValue::object({
        {QStringLiteral("isEnabled"), json::JsonValue::boolean(isEnabled)},
        {QStringLiteral("displayMode"), json::JsonValue::string(rawValue(displayMode))},
        {QStringLiteral("usesDefaultImportantList"), json::JsonValue::boolean(usesDefaultImportantList)},
        {QStringLiteral("importantCommemorationIDs"), json::JsonValue::array(std::move(items))},
        {QStringLiteral("bibleMode"), json::JsonValue::string(rawValue(bibleMode))},
        {QStringLiteral("readingKind"), json::JsonValue::string(rawValue(readingKind))},
    }));
}

}  // namespace qm
