/*
 * Compares source records and converts them to and from JSON. Texts are compared under canonical
 * equivalence at every level, down to the single strings inside the reading groups, while reading
 * and writing keep them as they are.
 */
#include "CCSource.h"
#include "CCJson.h"
#include "CCText.h"
#include <algorithm>

namespace {
// Passing both ends makes lists of different length unequal instead of reading past the shorter
// one. Order counts as well: "a", "b" differs from "b", "a".
bool sameTexts(const QStringList& a, const QStringList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), ccSameText);
}
}  // namespace

// Grouping is part of the value: one group of "a" and "b" is not equal to two groups holding one
// text each.
bool CCSource::operator==(const CCSource& o) const {
    return ccSameText(url, o.url) && ccSameText(checkedAt, o.checkedAt) && ccSameText(rawSHA256, o.rawSHA256) &&
           rowIndex == o.rowIndex && ccSameText(originalDate, o.originalDate) &&
           ccSameText(originalCalendar, o.originalCalendar) &&
           std::equal(originalReadingGroups.begin(), originalReadingGroups.end(), o.originalReadingGroups.begin(),
                      o.originalReadingGroups.end(), sameTexts);
}

CCSource CCSource::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCSource s;
    s.url = node["url"].toString();
    s.checkedAt = node["checkedAt"].toString();
    s.rawSHA256 = node["rawSHA256"].toString();
    s.rowIndex = node["rowIndex"].toInt64();
    s.originalDate = node["originalDate"].toString();
    s.originalCalendar = node["originalCalendar"].toString();
    // Decodes a list of lists: decodeStrings turns each inner array into one QStringList, and
    // encodeStrings reverses that in toJson.
    s.originalReadingGroups = cc_json::decodeList<QStringList>(node["originalReadingGroups"], cc_json::decodeStrings);
    return s;
}

qm::json::JsonValue CCSource::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object(
        {{"url", JsonValue::string(url)},
         {"checkedAt", JsonValue::string(checkedAt)},
         {"rawSHA256", JsonValue::string(rawSHA256)},
         {"rowIndex", JsonValue::integer(rowIndex)},
         {"originalDate", JsonValue::string(originalDate)},
         {"originalCalendar", JsonValue::string(originalCalendar)},
         {"originalReadingGroups", cc_json::encodeList(originalReadingGroups, cc_json::encodeStrings)}});
}
