#include "DoctrineDisciplineCore/DoctrineValueSupport.h"

#include "foundation/Text.h"

namespace doctrine::detail {

bool same(const QString& a, const QString& b) { return qm::text::canonicallyEqual(a, b); }

size_t hashText(const QString& s, size_t seed) { return qHash(qm::text::nfc(s), seed); }

std::vector<QString> decodeStrings(const JsonNode& node) {
    return decodeArray<QString>(node, [](const JsonNode& e) { return e.toString(); });
}

JsonValue encodeStrings(const std::vector<QString>& strings) {
    return encodeArray(strings, [](const QString& s) { return JsonValue::string(s); });
}

JsonValue parseDocument(const QByteArray& utf8) {
    // Doctrine files nest a handful of levels (corpus > units > blocks > table > rows > cells);
    // the bound keeps hostile input from exhausting the stack.
    return qm::json::parse(utf8, 64);
}

}  // namespace doctrine::detail
