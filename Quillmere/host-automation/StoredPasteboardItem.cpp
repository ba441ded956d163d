#include "host-automation/StoredPasteboardItem.h"

namespace qm {

namespace {
const QString kDataByType = QStringLiteral("dataByType");

// Standard padded Base64 only (no line breaks or blanks), as the stored files are written.
std::optional<QByteArray> strictBase64(const QString& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (QChar c : text)
        if (c.unicode() > 0x7F) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded;
}
}  // namespace

json::JsonValue StoredPasteboardItem::toJson() const {
    std::map<QString, json::JsonValue> types;
    for (const auto& [type, bytes] : dataByType)
        types.emplace(type, json::JsonValue::string(QString::fromLatin1(bytes.toBase64())));
    return json::JsonValue::object({{kDataByType, json::JsonValue::object(std::move(types))}});
}

StoredPasteboardItem StoredPasteboardItem::fromJson(const json::JsonNode& node) {
    StoredPasteboardItem item;
    for (const auto& [type, value] : node[kDataByType].members()) {
        auto bytes = strictBase64(value.toString());
        if (!bytes) value.fail(QStringLiteral("not valid Base64 data"));
        item.dataByType[type] = *bytes;
    }
    return item;
}

size_t qHash(const StoredPasteboardItem& item, size_t seed) noexcept {
    // Commutative over the pairs, so the hash never depends on how the types were ordered.
    size_t h = 0;
    for (const auto& [type, bytes] : item.dataByType)
        h += ::qHash(type, seed) * 31u ^ ::qHash(bytes, seed);
    return ::qHash(h, seed) ^ item.dataByType.size();
}

}  // namespace qm
