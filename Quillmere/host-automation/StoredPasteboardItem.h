#pragma once
// One pasteboard item kept as plain data: every type identifier with its bytes, none
// dropped or altered. Stored in JSON as {"dataByType": {type: Base64}}.
#include "foundation/Json.h"
#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <map>

namespace qm {

struct StoredPasteboardItem {
    // Ordered by type only so that equal items compare and hash alike; an item itself
    // has no order among its types.
    std::map<QString, QByteArray> dataByType;

    StoredPasteboardItem() = default;
    explicit StoredPasteboardItem(std::map<QString, QByteArray> data) : dataByType(std::move(data)) {}

    bool operator==(const StoredPasteboardItem&) const = default;

    json::JsonValue toJson() const;
    // Requires "dataByType" holding an object of Base64 strings; throws JsonDecodeError.
    static StoredPasteboardItem fromJson(const json::JsonNode& node);
};

size_t qHash(const StoredPasteboardItem& item, size_t seed = 0) noexcept;

}  // namespace qm

template <> struct std::hash<qm::StoredPasteboardItem> {
    size_t operator()(const qm::StoredPasteboardItem& item) const noexcept { return qm::qHash(item); }
};
