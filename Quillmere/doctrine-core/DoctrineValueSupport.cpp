#include "doctrine-core/DoctrineValueSupport.h"

#include "foundation/Text.h"

namespace doctrine::detail {

bool isCertainlyNfc(QStringView s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x300 && !(u >= 0xAC00 && u <= 0xD7A3) && !(u >= 0x4E00 && u <= 0x9FFF)) return false;
    }
    return true;
}

bool same(const QString& a, const QString& b) {
    if (a == b) return true;
    // Two texts already in canonical form are equivalent only when identical.
    if (isCertainlyNfc(a) && isCertainlyNfc(b)) return false;
    return qm::text::canonicallyEqual(a, b);
}

size_t hashText(const QString& s, size_t seed) {
    return isCertainlyNfc(s) ? qHash(s, seed) : qHash(qm::text::nfc(s), seed);
}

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
