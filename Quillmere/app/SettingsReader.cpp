/*
 * Turns stored preference values into the types the settings use. A missing bool, number or string
 * gives the caller's fallback, a missing or unparsable UUID gives nullopt. Single UUIDs and sets
 * share parseUuidText, and uuidText gives the upper-case text without braces.
 */
#include "app/SettingsReader.h"

#include "foundation/Ids.h"

namespace qm::settings {

bool plistAsBool(const PlistValue& value) {
    switch (value.type()) {
    case plist::PlistType::Bool: return value.toBool();
    case plist::PlistType::Integer: return value.toInt() != 0;
    case plist::PlistType::Real: return value.toReal() != 0;
    case plist::PlistType::String: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) return false;
        // The first letter decides, so "Yes" and "true" are true. Other text must be a whole
        // number other than 0: "1" is true, while "0", "no" and "12abc" are false.
        const QChar c = s.front();
        if (c == u'Y' || c == u'y' || c == u'T' || c == u't') return true;
        bool ok = false;
        const long long n = s.toLongLong(&ok);
        return ok && n != 0;
    }
    default: return false;
    }
}

bool readBool(const UserDefaults& d, const char* key, bool fallback) {
    const auto v = d.value(QLatin1String(key));
    // The fallback serves a missing key only; a stored value of an unsuited type reads as false.
    return v ? plistAsBool(*v) : fallback;
}

double readDouble(const UserDefaults& d, const char* key, double fallback) {
    return d.realValue(QLatin1String(key)).value_or(fallback);
}

QString readString(const UserDefaults& d, const char* key, const QString& fallback) {
    return d.stringValue(QLatin1String(key)).value_or(fallback);
}

std::optional<QUuid> parseUuidText(const QString& text) {
    const auto canonical = parseUuid(text);
    if (!canonical) return std::nullopt;
    return QUuid::fromString(*canonical);
}

std::optional<QUuid> readUuid(const UserDefaults& d, const char* key) {
    const auto text = d.stringValue(QLatin1String(key));
    return text ? parseUuidText(*text) : std::nullopt;
}

std::set<QUuid> readUuidSet(const UserDefaults& d, const char* key) {
    std::set<QUuid> ids;
    // Unparsable entries are skipped, and repeated ones fall together in the set.
    for (const QString& text : d.stringArrayValue(QLatin1String(key)).value_or(QStringList{}))
        if (const auto id = parseUuidText(text)) ids.insert(*id);
    return ids;
}

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace qm::settings
