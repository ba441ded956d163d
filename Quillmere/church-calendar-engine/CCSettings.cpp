/*
 * Holds the caller's choices, answers whether an observance is marked important, and converts the
 * choices to and from JSON. The id set stores texts exactly as given, so membership and equality
 * each bring in canonical equivalence themselves.
 */
#include "CCSettings.h"
#include "CCImportantObservance.h"
#include "CCJson.h"
#include "CCText.h"
#include <algorithm>

CCSettings::CCSettings(bool isEnabled, CCDisplayMode displayMode, QSet<QString> importantIDs, CCVerseMode verseMode,
                       CCReadingKind readingKind)
    : isEnabled(isEnabled),
      displayMode(displayMode),
      importantIDs(std::move(importantIDs)),
      verseMode(verseMode),
      readingKind(readingKind) {}

void CCSettings::restoreImportantDefaults() { importantIDs = CCImportantObservance::defaultIDs(); }

bool CCSettings::isImportant(const QString& observanceID) const {
    // The hash lookup finds only an identical sequence of code units. The scan after it catches an
    // id stored in decomposed Hangul when the composed form is asked for, at the cost of visiting
    // the whole set on a miss.
    if (importantIDs.contains(observanceID)) return true;
    return std::any_of(importantIDs.begin(), importantIDs.end(),
                       [&](const QString& id) { return ccSameText(id, observanceID); });
}

namespace {
// Rebuilds the set under composed keys. A set holding both forms of one id shrinks to a single
// entry here and so equals a set holding either form alone.
QSet<QString> keyed(const QSet<QString>& ids) {
    QSet<QString> out;
    for (const auto& id : ids) out.insert(ccTextKey(id));
    return out;
}
}  // namespace

bool CCSettings::operator==(const CCSettings& o) const {
    return isEnabled == o.isEnabled && displayMode == o.displayMode && verseMode == o.verseMode &&
           readingKind == o.readingKind && keyed(importantIDs) == keyed(o.importantIDs);
}

CCSettings CCSettings::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    const bool enabled = node["isEnabled"].toBool();
    const auto display = decodeRawValue<CCDisplayMode>(node["displayMode"]);
    QSet<QString> ids;
    // The set drops exact repeats: "a", "b", "a" leaves two ids. Composed and decomposed forms of
    // one id both stay.
    for (const auto& id : cc_json::decodeStrings(node["importantIDs"])) ids.insert(id);
    const auto verse = decodeRawValue<CCVerseMode>(node["verseMode"]);
    const auto kind = decodeRawValue<CCReadingKind>(node["readingKind"]);
    return CCSettings(enabled, display, std::move(ids), verse, kind);
}

qm::json::JsonValue CCSettings::toJson() const {
    using cc_json::JsonValue;
    QStringList ids(importantIDs.begin(), importantIDs.end());
    // QSet iteration order is unspecified, so without the sort equal settings could be written
    // differently from run to run.
    std::sort(ids.begin(), ids.end());
    return cc_json::object({{"isEnabled", JsonValue::boolean(isEnabled)},
                            {"displayMode", JsonValue::string(rawValue(displayMode))},
                            {"importantIDs", cc_json::encodeStrings(ids)},
                            {"verseMode", JsonValue::string(rawValue(verseMode))},
                            {"readingKind", JsonValue::string(rawValue(readingKind))}});
}
