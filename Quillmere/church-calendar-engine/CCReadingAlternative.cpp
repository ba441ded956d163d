/*
 * Compares one alternative of a reading and converts it to and from JSON. The notation, ranges and
 * notices are stored side by side, and decoding takes all three as written without parsing the
 * notation again.
 */
#include "CCReadingAlternative.h"
#include "CCJson.h"
#include "CCText.h"
#include <algorithm>

bool CCReadingAlternative::operator==(const CCReadingAlternative& o) const {
    // The four-iterator form of std::equal gives false for notice lists of different lengths
    // instead of running past the shorter one.
    return ccSameText(originalNotation, o.originalNotation) && ranges == o.ranges &&
           std::equal(notices.begin(), notices.end(), o.notices.begin(), o.notices.end(), ccSameText);
}

CCReadingAlternative CCReadingAlternative::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCReadingAlternative a;
    a.originalNotation = node["originalNotation"].toString();
    a.ranges = cc_json::decodeList<CCReadingRange>(node["ranges"], CCReadingRange::fromJson);
    a.notices = cc_json::decodeStrings(node["notices"]);
    return a;
}

qm::json::JsonValue CCReadingAlternative::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object({{"originalNotation", JsonValue::string(originalNotation)},
                            {"ranges", cc_json::encodeList(ranges, [](const auto& r) { return r.toJson(); })},
                            {"notices", cc_json::encodeStrings(notices)}});
}
