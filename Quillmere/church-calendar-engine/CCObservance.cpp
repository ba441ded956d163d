/*
 * Builds, compares, hashes and converts an observance. Equality goes through ccSameText and the
 * hash through ccTextKey over the same three fields; a field added to one belongs in the other, or
 * equal observances could hash apart.
 */
#include "CCObservance.h"
#include "CCJson.h"
#include "CCText.h"
#include <QHashFunctions>

// The fallback reads this->name because the parameter has been moved from by then; it relies on
// name being declared before originalName.
CCObservance::CCObservance(QString id, QString name, std::optional<QString> originalName)
    : id(std::move(id)), name(std::move(name)), originalName(originalName.value_or(this->name)) {}

bool CCObservance::operator==(const CCObservance& o) const {
    return ccSameText(id, o.id) && ccSameText(name, o.name) && ccSameText(originalName, o.originalName);
}

CCObservance CCObservance::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    QString id = node["id"].toString();
    QString name = node["name"].toString();
    QString originalName = node["originalName"].toString();
    return CCObservance(std::move(id), std::move(name), std::move(originalName));
}

qm::json::JsonValue CCObservance::toJson() const {
    using cc_json::JsonValue;
    return cc_json::object({{"id", JsonValue::string(id)},
                            {"name", JsonValue::string(name)},
                            {"originalName", JsonValue::string(originalName)}});
}

size_t qHash(const CCObservance& o, size_t seed) {
    return qHashMulti(seed, ccTextKey(o.id), ccTextKey(o.name), ccTextKey(o.originalName));
}
