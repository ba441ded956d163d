/*
 * Compares reading slots and converts them to and from JSON. The slot handles its own kind and
 * notation and hands every alternative to CCReadingAlternative's own equality and JSON functions.
 */
#include "CCReadingSlot.h"
#include "CCJson.h"
#include "CCText.h"

bool CCReadingSlot::operator==(const CCReadingSlot& o) const {
    // The notation matches across composed and decomposed Hangul, while the alternatives must
    // agree in number and order.
    return kind == o.kind && ccSameText(originalNotation, o.originalNotation) && alternatives == o.alternatives;
}

CCReadingSlot CCReadingSlot::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCReadingSlot s;
    s.kind = decodeRawValue<CCReadingKind>(node["kind"]);
    s.originalNotation = node["originalNotation"].toString();
    s.alternatives = cc_json::decodeList<CCReadingAlternative>(node["alternatives"], CCReadingAlternative::fromJson);
    return s;
}

qm::json::JsonValue CCReadingSlot::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object(
        {{"kind", JsonValue::string(rawValue(kind))},
         {"originalNotation", JsonValue::string(originalNotation)},
         {"alternatives", cc_json::encodeList(alternatives, [](const auto& a) { return a.toJson(); })}});
}
