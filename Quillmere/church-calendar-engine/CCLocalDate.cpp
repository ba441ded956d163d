/*
 * Formats, hashes and converts a date without checking it, so 30 February passes through
 * unchanged.
 */
#include "CCLocalDate.h"
#include "CCJson.h"
#include <QHashFunctions>

using qm::json::JsonValue;

QString CCLocalDate::description() const {
    // The casts match %lld, since int64_t is plain long on some platforms and variable arguments
    // are not converted to fit the format.
    return QString::asprintf("%04lld-%02lld-%02lld", (long long)year, (long long)month, (long long)day);
}

QString CCLocalDate::displayString() const {
    return QString::asprintf("%04lld.%02lld.%02lld", (long long)year, (long long)month, (long long)day);
}

CCLocalDate CCLocalDate::fromJson(const qm::json::JsonNode& node) {
    node.expect(qm::json::JsonType::Object);
    const int64_t y = node["year"].toInt64();
    const int64_t m = node["month"].toInt64();
    const int64_t d = node["day"].toInt64();
    return {y, m, d};
}

JsonValue CCLocalDate::toJson() const {
    return cc_json::object(
        {{"year", JsonValue::integer(year)}, {"month", JsonValue::integer(month)}, {"day", JsonValue::integer(day)}});
}

// Uses the same three fields as equality, so equal dates hash alike under one seed.
size_t qHash(const CCLocalDate& d, size_t seed) { return qHashMulti(seed, d.year, d.month, d.day); }
