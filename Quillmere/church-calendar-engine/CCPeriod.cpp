/*
 * Compares a period and converts it to and from JSON, leaving the observance, dates and source to
 * their own types.
 */
#include "CCPeriod.h"
#include "CCJson.h"
#include "CCText.h"

bool CCPeriod::operator==(const CCPeriod& o) const {
    // The id alone does not decide equality: two periods with one id but different end days are
    // unequal.
    return ccSameText(id, o.id) && observance == o.observance && start == o.start && end == o.end &&
           source == o.source;
}

CCPeriod CCPeriod::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCPeriod p;
    p.id = node["id"].toString();
    p.observance = CCObservance::fromJson(node["observance"]);
    // Both dates arrive as plain integers; whether they are real, or in order, is not decided
    // here.
    p.start = CCLocalDate::fromJson(node["start"]);
    p.end = CCLocalDate::fromJson(node["end"]);
    p.source = CCSource::fromJson(node["source"]);
    return p;
}

qm::json::JsonValue CCPeriod::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object({{"id", JsonValue::string(id)},
                            {"observance", observance.toJson()},
                            {"start", start.toJson()},
                            {"end", end.toJson()},
                            {"source", source.toJson()}});
}
