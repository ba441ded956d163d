/*
 * Compares a day's record and converts it to and from JSON. Each nested value goes through its own
 * type's fromJson or toJson, so this code fixes only the outer keys and their order. Those keys
 * are spelled out once for reading and once for writing, and the two must change together.
 */
#include "CCDayRecord.h"
#include "CCJson.h"
#include "CCText.h"

bool CCDayRecord::operator==(const CCDayRecord& o) const {
    // Presence is compared first, so the optionals are dereferenced only when both hold a value:
    // one set and one empty gives false, both empty gives true.
    const bool sameBase = baseObservanceID.has_value() == o.baseObservanceID.has_value() &&
                          (!baseObservanceID || ccSameText(*baseObservanceID, *o.baseObservanceID));
    return date == o.date && ccSameText(baseSeason, o.baseSeason) && sameBase && commemorations == o.commemorations &&
           color == o.color && bundles == o.bundles && source == o.source;
}

CCDayRecord CCDayRecord::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCDayRecord r;
    r.date = CCLocalDate::fromJson(node["date"]);
    r.baseSeason = node["baseSeason"].toString();
    // The one key read as optional; toJson leaves it out when there is no id, so the absence
    // survives a round trip.
    if (auto id = node.optional("baseObservanceID")) r.baseObservanceID = id->toString();
    r.commemorations = cc_json::decodeList<CCObservance>(node["commemorations"], CCObservance::fromJson);
    r.color = decodeRawValue<CCLiturgicalColor>(node["color"]);
    r.bundles = cc_json::decodeList<CCReadingBundle>(node["bundles"], CCReadingBundle::fromJson);
    r.source = CCSource::fromJson(node["source"]);
    return r;
}

qm::json::JsonValue CCDayRecord::toJson() const {
    using cc_json::JsonValue;
    JsonValue v = cc_json::object({{"date", date.toJson()}, {"baseSeason", JsonValue::string(baseSeason)}});
    if (baseObservanceID) v.insert("baseObservanceID", JsonValue::string(*baseObservanceID));
    v.insert("commemorations", cc_json::encodeList(commemorations, [](const auto& c) { return c.toJson(); }));
    v.insert("color", JsonValue::string(rawValue(color)));
    v.insert("bundles", cc_json::encodeList(bundles, [](const auto& b) { return b.toJson(); }));
    v.insert("source", source.toJson());
    return v;
}
