/*
 * Decodes the integrity record from JSON bytes, with nesting capped at cc_json::kMaxDepth. Values
 * are taken as they stand; no expected version, name or size is checked here.
 */
#include "CCResourceIntegrity.h"
#include "CCJson.h"

CCResourceIntegrity CCResourceIntegrity::decode(const QByteArray& utf8) {
    const auto root = qm::json::parse(utf8, cc_json::kMaxDepth);
    const qm::json::JsonNode node(root);
    node.expect(cc_json::JsonType::Object);
    CCResourceIntegrity r;
    r.schemaVersion = node["schemaVersion"].toInt64();
    r.file = node["file"].toString();
    r.byteCount = node["byteCount"].toInt64();
    r.sha256 = node["sha256"].toString();
    return r;
}
