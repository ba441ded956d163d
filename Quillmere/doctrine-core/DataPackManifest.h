#pragma once
// manifest.json at the top of a doctrine data pack: what the pack is, which core versions
// it works with, which editions it carries and every file it holds.
#include "doctrine-core/CoreVersionCompatibility.h"
#include "doctrine-core/DataPackEditionEntry.h"
#include "doctrine-core/DataPackFileEntry.h"

#include <QByteArray>
#include <vector>

namespace doctrine {

enum class DataPackValidationStatus { unvalidated,
                                      validated };
enum class DistributionRightsStatus { unverified,
                                      approved };

QString rawValue(DataPackValidationStatus s);
std::optional<DataPackValidationStatus> dataPackValidationStatusFromRaw(const QString& raw);
QString rawValue(DistributionRightsStatus s);
std::optional<DistributionRightsStatus> distributionRightsStatusFromRaw(const QString& raw);

struct DataPackManifest {
    static constexpr int64_t supportedSchemaVersion = 1;

    int64_t schemaVersion = supportedSchemaVersion;
    QString packVersion;  // a safe version; it names the installed folder
    QString createdAt;    // as the producer writes it; not interpreted
    DataPackValidationStatus validationStatus = DataPackValidationStatus::unvalidated;
    DistributionRightsStatus distributionRights = DistributionRightsStatus::unverified;
    CoreVersionCompatibility coreCompatibility;
    std::vector<DataPackEditionEntry> editions;
    std::vector<DataPackFileEntry> files;

    bool operator==(const DataPackManifest& o) const;
    static DataPackManifest fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
    // Throws qm::json::JsonDecodeError naming the key path.
    static DataPackManifest decode(const QByteArray& utf8);
};

}  // namespace doctrine
