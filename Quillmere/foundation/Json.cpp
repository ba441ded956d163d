#include "Json.h"
#include "JsonNumber.h"

#include <algorithm>
#include <cmath>

namespace qm::json {

JsonDecodeError::JsonDecodeError(QString path, QString message)
    : std::runtime_error((path.isEmpty() ? message : path + QStringLiteral(": ") + message).toStdString()),
      m_path(std::move(path)), m_message(std::move(message)) {}

JsonTooManyValuesError::JsonTooManyValuesError(int64_t limit, int64_t offset)
    : JsonDecodeError({}, QStringLiteral("invalid JSON at byte %1: more than %2 values").arg(offset).arg(limit)),
      m_limit(limit) {}

QString JsonDecodeError::describe() const {
    return m_path.isEmpty() ? m_message : m_path + QStringLiteral(": ") + m_message;
}

QString typeName(JsonType t) {
    switch (t) {
    case JsonType::Null: return QStringLiteral("null");
    case JsonType::Bool: return QStringLiteral("boolean");
    case JsonType::Number: return QStringLiteral("number");
    case JsonType::String: return QStringLiteral("string");
    case JsonType::Array: return QStringLiteral("array");
    case JsonType::Object: return QStringLiteral("object");
    }
    return {};
}

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.m_type = JsonType::Bool;
    v.m_bool = b;
    return v;
}

JsonValue JsonValue::number(double d) {
    if (!std::isfinite(d)) throw std::invalid_argument("JSON cannot represent NaN or infinity");
    JsonValue v;
    v.m_type = JsonType::Number;
    v.m_text = detail::formatDouble(d);
    return v;
}

JsonValue JsonValue::integer(int64_t i) {
    JsonValue v;
    v.m_type = JsonType::Number;
    v.m_text = QByteArray::number(qlonglong(i));
    return v;
}

JsonValue JsonValue::numberText(QByteArray literal) {
    if (!detail::isNumberLiteral(literal))
        throw std::invalid_argument("not a JSON number: " + literal.toStdString());
    JsonValue v;
    v.m_type = JsonType::Number;
    v.m_text = std::move(literal);
    return v;
}

JsonValue JsonValue::string(QString s) {
    JsonValue v;
    v.m_type = JsonType::String;
    v.m_string = std::move(s);
    return v;
}

JsonValue JsonValue::array(std::vector<JsonValue> items) {
    JsonValue v;
    v.m_type = JsonType::Array;
    v.m_items = std::move(items);
    return v;
}

JsonValue JsonValue::object(std::map<QString, JsonValue> members) {
    JsonValue v;
    v.m_type = JsonType::Object;
    v.m_members.reserve(members.size());
    for (auto& [k, m] : members) v.m_members.emplace_back(k, std::move(m));
    return v;
}

double JsonValue::toDouble() const {
    return m_type == JsonType::Number ? detail::toDouble(m_text) : 0.0;
}

const JsonValue* JsonValue::find(const QString& key) const {
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

void JsonValue::insert(const QString& key, JsonValue v) {
    if (m_type == JsonType::Null) *this = object();
    if (m_type != JsonType::Object) throw std::logic_error("JsonValue::insert on a non-object");
    for (auto& m : m_members) {
        if (m.first == key) {
            m.second = std::move(v);
            return;
        }
    }
    m_members.emplace_back(key, std::move(v));
}

bool JsonValue::operator==(const JsonValue& o) const {
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case JsonType::Null: return true;
    case JsonType::Bool: return m_bool == o.m_bool;
    case JsonType::Number: return m_text == o.m_text || toDouble() == o.toDouble();
    case JsonType::String: return m_string == o.m_string;
    case JsonType::Array: return m_items == o.m_items;
    case JsonType::Object: {
        if (m_members.size() != o.m_members.size()) return false;
        for (const auto& [k, v] : m_members) {
            const JsonValue* other = o.find(k);
            if (!other || !(*other == v)) return false;
        }
        return true;
    }
    }
    return false;
}

}  // namespace qm::json
