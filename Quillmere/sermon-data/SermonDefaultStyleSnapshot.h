#pragma once
// The user's own sermon style, kept as one JSON value in the user defaults so it can be
// brought back later: font, size, spacing and line spacing. Restoring (with its clamps) is
// the model's job; this only stores and reads the value.
#include "BibleDisplayOptions.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

class UserDefaults;

struct SermonDefaultStyleSnapshot {
    QString fontName;
    double fontSize = 0;
    double listLeadingIndent = 0;
    double numberTextGap = 0;
    double referenceBodySpacing = 0;
    std::optional<SermonLineSpacingMode> lineSpacingMode;
    std::optional<double> lineSpacingPercent;
    bool operator==(const SermonDefaultStyleSnapshot&) const = default;

    // Compact JSON with the field names as keys; the two optional keys only when set.
    // None when a number cannot be written (not finite).
    std::optional<QByteArray> encoded() const;
    // None when a required key is missing or of another type, or the mode is not a raw
    // value; unknown keys are ignored.
    static std::optional<SermonDefaultStyleSnapshot> decoded(const QByteArray& json);
};

class SermonDefaultStyleSnapshotStore {
public:
    static constexpr const char* key = "Quillmere.savedSermonDefaultStyle";
    // Replaces the stored snapshot (a data value); nothing is stored when it cannot be encoded.
    static void save(const SermonDefaultStyleSnapshot& snapshot, UserDefaults& defaults);
    // None when nothing is stored, the value is not data, or it does not decode.
    static std::optional<SermonDefaultStyleSnapshot> load(const UserDefaults& defaults);
};

}  // namespace qm
