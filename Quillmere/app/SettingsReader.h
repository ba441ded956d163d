#pragma once
// Reading rules of the model's persisted settings: what a stored value means, and the
// fallback when it is missing or of another kind. Nothing here writes.
#include "platform/UserDefaults.h"
#include <QUuid>
#include <functional>
#include <optional>
#include <set>

namespace qm::settings {

// A stored value read as a boolean: numbers are true when non-zero; text is true when
// it starts with Y, y, T or t, or with a non-zero number.
bool plistAsBool(const PlistValue& value);
// The stored value read as a boolean, or the fallback when the key is missing.
bool readBool(const UserDefaults& d, const char* key, bool fallback);
// A number (integer or real) or the fallback.
double readDouble(const UserDefaults& d, const char* key, double fallback);
// A string or the fallback.
QString readString(const UserDefaults& d, const char* key, const QString& fallback);

// The stored text compared exactly with the enumeration's raw values; else the fallback.
template <class E>
E readEnum(const UserDefaults& d, const char* key, E fallback,
           const std::function<std::optional<E>(const QString&)>& parse) {
    const auto text = d.stringValue(QLatin1String(key));
    if (!text) return fallback;
    return parse(*text).value_or(fallback);
}

// A strictly parsed UUID; none when missing, empty or malformed.
std::optional<QUuid> readUuid(const UserDefaults& d, const char* key);
// An array of strings; the elements that parse as UUIDs, without duplicates.
std::set<QUuid> readUuidSet(const UserDefaults& d, const char* key);

// Canonical upper-case text form of a UUID.
QString uuidText(const QUuid& id);
std::optional<QUuid> parseUuidText(const QString& text);

}  // namespace qm::settings
