/*
 * Converts one year of calendar data between JSON bytes and the struct. Decoding parses the bytes
 * and hands the root to fromJson, which leaves days and periods to their own decoders; encoding
 * takes the same path backwards through toJson.
 */
#include "CCCalendarData.h"
#include "CCJson.h"


CCCalendarData CCCalendarData::decode(const QByteArray& utf8) {
    const auto root = qm::json::parse(utf8, cc_json::kMaxDepth);
    return fromJson(qm::json::JsonNode(root));
}

// Relations between fields are not tested here: a day outside the stated year or a row count that
// does not fit the records gets through and is refused later by the engine's constructor.
CCCalendarData CCCalendarData::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCCalendarData d;
    d.schemaVersion = node["schemaVersion"].toInt64();
    d.dataVersion = node["dataVersion"].toString();
    d.year = node["year"].toInt64();
    d.sourceURL = node["sourceURL"].toString();
    d.checkedAt = node["checkedAt"].toString();
    d.rawSHA256 = node["rawSHA256"].toString();
    d.sourceRowCount = node["sourceRowCount"].toInt64();
    d.days = cc_json::decodeList<CCDayRecord>(node["days"], CCDayRecord::fromJson);
    d.periods = cc_json::decodeList<CCPeriod>(node["periods"], CCPeriod::fromJson);
    return d;
}

qm::json::JsonValue CCCalendarData::toJson() const {
    using cc_json::JsonValue;
    // The key names must stay the same as those fromJson reads, or a file written by encode()
    // could not be decoded again.
    return cc_json::object({{"schemaVersion", JsonValue::integer(schemaVersion)},
                            {"dataVersion", JsonValue::string(dataVersion)},
                            {"year", JsonValue::integer(year)},
                            {"sourceURL", JsonValue::string(sourceURL)},
                            {"checkedAt", JsonValue::string(checkedAt)},
                            {"rawSHA256", JsonValue::string(rawSHA256)},
                            {"sourceRowCount", JsonValue::integer(sourceRowCount)},
                            {"days", cc_json::encodeList(days, [](const auto& r) { return r.toJson(); })},
                            {"periods", cc_json::encodeList(periods, [](const auto& p) { return p.toJson(); })}});
}

QByteArray CCCalendarData::encode() const { return qm::json::write(toJson(), cc_json::writeOptions()); }
