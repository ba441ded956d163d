/*
 * Converts a range to and from a JSON object under the same two keys, passing negative or
 * oversized numbers through unchecked in both directions.
 */
#include "host-automation/DocumentTextRange.h"

namespace qm {

json::JsonValue DocumentTextRange::toJson() const {
    json::JsonValue v = json::JsonValue::object();
    v.insert(QStringLiteral("location"), json::JsonValue::integer(location));
    v.insert(QStringLiteral("length"), json::JsonValue::integer(length));
    return v;
}

DocumentTextRange DocumentTextRange::fromJson(const json::JsonNode& node) {
    return {node[QStringLiteral("location")].toInt64(), node[QStringLiteral("length")].toInt64()};
}

}  // namespace qm
