/*
 * Derives the storage key for a verse's display text and handles that text: migrate brings an
 * older entry over, apply stores a draft and shownText chooses what to display. Run migrate before
 * reading the current key, or a layout held only under the legacy key is missed.
 */
#include "church-calendar/HeaderBibleLayoutPreference.h"

#include "foundation/Ids.h"
#include "foundation/QtCoreDigest.h"
#include "foundation/Text.h"
#include "platform/UserDefaults.h"

namespace qm::HeaderBibleLayoutPreference {

namespace {
// Keys are made whenever the header verse shows, at every start: QtCore's digest of these
// short texts keeps libcrypto unopened.
QString hashed(const QStringList& parts) {
    // The NUL between parts keeps "ab", "c" and "a", "bc" from giving the same key.
    return QLatin1String(keyPrefix) + sha256HexInQtCore(parts.join(QChar(u'\0')).toUtf8());
}
}  // namespace

QString key(const std::optional<QString>& reference, const std::optional<QString>& translation, const QString&) {
    return hashed({reference.value_or(QString()), translation.value_or(QString())});
}

QString legacyKey(const std::optional<QString>& reference, const std::optional<QString>& translation,
                  const QString& original) {
    return hashed({reference.value_or(QString()), translation.value_or(QString()), original});
}

void migrate(UserDefaults& defaults, const std::optional<QString>& reference, const std::optional<QString>& translation,
             const QString& original) {
    const QString current = key(reference, translation, original);
    if (defaults.contains(current)) return;
    const auto legacy = defaults.stringValue(legacyKey(reference, translation, original));
    if (legacy && !legacy->isEmpty()) defaults.set(current, PlistValue(*legacy));
}

QString shownText(const QString& original, const QString& override) {
    return text::trimmedUnicode(override).isEmpty() ? original : override;
}

void apply(UserDefaults& defaults, const QString& key, const QString& original, const QString& draft) {
    // Storing "" instead of removing the key keeps it present, so migrate does not bring back a
    // legacy layout the user has undone; shownText reads "" as the original.
    defaults.set(key, PlistValue(draft == original ? QString() : draft));
}

}  // namespace qm::HeaderBibleLayoutPreference
