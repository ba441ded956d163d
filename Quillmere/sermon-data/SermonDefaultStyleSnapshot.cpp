/*
 * Turns a sermon style into JSON bytes and back, and keeps those bytes under one key in the user
 * defaults. Saving goes through encoded and loading through decoded, so the key names in the two
 * functions have to stay the same. Failures to write or read the JSON are caught here and become
 * an empty optional, so callers test the result instead of catching JSON errors.
 */
#include "SermonDefaultStyleSnapshot.h"

#include "foundation/Json.h"
#include "platform/UserDefaults.h"

namespace qm {

std::optional<QByteArray> SermonDefaultStyleSnapshot::encoded() const {
    using json::JsonValue;
    try {
        std::map<QString, JsonValue> members{
            {QStringLiteral("fontName"), JsonValue::string(fontName)},
            {QStringLiteral("fontSize"), JsonValue::number(fontSize)},
            {QStringLiteral("listLeadingIndent"), JsonValue::number(listLeadingIndent)},
            {QStringLiteral("numberTextGap"), JsonValue::number(numberTextGap)},
            {QStringLiteral("referenceBodySpacing"), JsonValue::number(referenceBodySpacing)},
        };
        // An unset option leaves its key out instead of writing a placeholder, which is how
        // decoded can give back an unset option.
        if (lineSpacingMode) members.emplace(QStringLiteral("lineSpacingMode"), JsonValue::string(rawValue(*lineSpacingMode)));
        if (lineSpacingPercent) members.emplace(QStringLiteral("lineSpacingPercent"), JsonValue::number(*lineSpacingPercent));
        return json::write(JsonValue::object(std::move(members)));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<SermonDefaultStyleSnapshot> SermonDefaultStyleSnapshot::decoded(const QByteArray& bytes) {
    try {
        const json::JsonValue root = json::parse(bytes);
        const json::JsonNode node(root);
        SermonDefaultStyleSnapshot s;
        s.fontName = node["fontName"].toString();
        s.fontSize = node["fontSize"].toDouble();
        s.listLeadingIndent = node["listLeadingIndent"].toDouble();
        s.numberTextGap = node["numberTextGap"].toDouble();
        s.referenceBodySpacing = node["referenceBodySpacing"].toDouble();
        if (auto mode = node.optional(QStringLiteral("lineSpacingMode"))) {
            s.lineSpacingMode = fromRawValue<SermonLineSpacingMode>(mode->toString());
            // A missing mode is fine, but one that is present and unknown refuses the whole
            // snapshot; it is not quietly treated as unset.
            if (!s.lineSpacingMode) return std::nullopt;
        }
        if (auto percent = node.optional(QStringLiteral("lineSpacingPercent"))) s.lineSpacingPercent = percent->toDouble();
        return s;
    } catch (const json::JsonDecodeError&) {
        return std::nullopt;
    }
}

void SermonDefaultStyleSnapshotStore::save(const SermonDefaultStyleSnapshot& snapshot, UserDefaults& defaults) {
    // When encoding fails, the defaults are not touched, so a snapshot saved earlier stays in
    // place.
    if (auto bytes = snapshot.encoded()) defaults.set(QString::fromLatin1(key), PlistValue::data(*bytes));
}

std::optional<SermonDefaultStyleSnapshot> SermonDefaultStyleSnapshotStore::load(const UserDefaults& defaults) {
    const auto bytes = defaults.dataValue(QString::fromLatin1(key));
    if (!bytes) return std::nullopt;
    return SermonDefaultStyleSnapshot::decoded(*bytes);
}

}  // namespace qm
