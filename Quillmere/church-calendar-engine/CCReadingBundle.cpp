/*
 * Compares a set of readings and converts it to and from JSON, with the slots handled by their own
 * type.
 */
#include "CCReadingBundle.h"
#include "CCJson.h"
#include "CCText.h"

bool CCReadingBundle::operator==(const CCReadingBundle& o) const {
    // Slots compare as a list, so the same slots in another order make an unequal bundle.
    return ccSameText(id, o.id) && ccSameText(name, o.name) && isDedicated == o.isDedicated &&
           readings == o.readings;
}

CCReadingBundle CCReadingBundle::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCReadingBundle b;
    b.id = node["id"].toString();
    b.name = node["name"].toString();
    b.isDedicated = node["isDedicated"].toBool();
    // List order is kept from the JSON; the selector's slotOfKind returns the first slot that has
    // the kind.
    b.readings = cc_json::decodeList<CCReadingSlot>(node["readings"], CCReadingSlot::fromJson);
    return b;
}

qm::json::JsonValue CCReadingBundle::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object({{"id", JsonValue::string(id)},
                            {"name", JsonValue::string(name)},
                            {"isDedicated", JsonValue::boolean(isDedicated)},
                            {"readings", cc_json::encodeList(readings, [](const auto& s) { return s.toJson(); })}});
}
