#pragma once
// One file a data pack declares: where it lies, its exact size and SHA-256 digest, and its role.
#include "doctrine-core/DoctrineValueSupport.h"

#include <cstdint>
#include <optional>

namespace doctrine {

enum class DataPackFileRole { metadata,
                              corpus,
                              tableOfContents,
                              searchIndex,
                              crosswalk,
                              asset };

QString rawValue(DataPackFileRole r);
std::optional<DataPackFileRole> dataPackFileRoleFromRaw(const QString& raw);

struct DataPackFileEntry {
    QString relativePath;  // below the pack folder, components separated by "/"
    int64_t byteCount = 0;
    QString sha256;     // 64 hexadecimal digits, either case
    QString mediaType;  // as the producer declares it; not checked
    DataPackFileRole role = DataPackFileRole::asset;

    bool operator==(const DataPackFileEntry& o) const;
    static DataPackFileEntry fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DataPackFileEntry& v, size_t seed = 0);

}  // namespace doctrine
