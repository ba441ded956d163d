#pragma once
// Where a header verse's own display text (its override, in practice the same words with the
// user's line breaks) is stored: "headerBible.displayLayout." and the lower-case SHA-256 hex
// of reference, NUL, translation name (absent counts as empty). The verse text does not
// enter the key; the older key form also covered it and is still read once to migrate.
#include <QString>
#include <optional>

namespace qm {

class UserDefaults;

namespace HeaderBibleLayoutPreference {

inline constexpr const char* keyPrefix = "headerBible.displayLayout.";

QString key(const std::optional<QString>& reference, const std::optional<QString>& translation, const QString& original);
QString legacyKey(const std::optional<QString>& reference, const std::optional<QString>& translation,
                  const QString& original);

// Copies a non-empty string under the legacy key to the key, only while the key holds nothing
// at all ("" blocks it); the legacy entry stays. Safe to run every time.
void migrate(UserDefaults& defaults, const std::optional<QString>& reference, const std::optional<QString>& translation,
             const QString& original);

// The override when it is not blank (untrimmed), else the original.
QString shownText(const QString& original, const QString& override);
// Stores "" for a draft equal to the original, else the draft as it is.
void apply(UserDefaults& defaults, const QString& key, const QString& original, const QString& draft);

}  // namespace HeaderBibleLayoutPreference

}  // namespace qm
