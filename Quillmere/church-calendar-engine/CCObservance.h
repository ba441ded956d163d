#pragma once
// One observance of the church year: a named Sunday, feast, season or commemoration.
#include <QString>
#include <cstddef>
#include <optional>

namespace qm::json {
class JsonNode;
class JsonValue;
}  // namespace qm::json

struct CCObservance {
    QString id;            // stable identifier ("easter")
    QString name;          // Korean name shown to the user
    QString originalName;  // the name as the source writes it

    CCObservance() = default;
    // Without an original name the observance takes its name.
    CCObservance(QString id, QString name, std::optional<QString> originalName = std::nullopt);

    // All three fields, texts compared under canonical equivalence.
    bool operator==(const CCObservance& o) const;

    // All three keys are required when reading, whatever the constructor allows.
    static CCObservance fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};

size_t qHash(const CCObservance& o, size_t seed = 0);
