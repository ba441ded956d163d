/*
 * Manages the storage of one JSON value: a type tag and a union whose live member the tag names,
 * with factories, lookup, insertion and equality built on top. The union does not construct or
 * destroy its members by itself, so destroy(), become(), take() and copy() do it by hand. The last
 * three build into raw storage: they need a fresh value or one whose payload destroy() has ended,
 * and they set the tag once the payload exists. The exception types put the key path, when there
 * is one, in front of the message.
 */
#include "Json.h"
#include "JsonNumber.h"

#include <algorithm>
#include <cmath>

namespace qm::json {

// The base class is initialised first and reads both strings, so they can be moved into the
// members afterwards.
JsonDecodeError::JsonDecodeError(QString path, QString message)
    : std::runtime_error((path.isEmpty() ? message : path + QStringLiteral(": ") + message).toStdString()),
      m_path(std::move(path)), m_message(std::move(message)) {}

// The limit is met at a byte offset, not at a key, so the path stays empty and the message stands
// alone.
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

// Ends the payload's lifetime but leaves m_type as it was. A caller that goes on using the value
// must reset the tag, or the destructor would end the same payload twice.
void JsonValue::destroy() noexcept {
    switch (m_type) {
    case JsonType::Number: m_text.~QByteArray(); break;
    case JsonType::String: m_string.~QString(); break;
    case JsonType::Array: m_items.~Items(); break;
    case JsonType::Object: m_members.~Members(); break;
    case JsonType::Null:
    case JsonType::Bool: break;
    }
}

// Starts an empty payload without ending an old one. The factories call it on fresh null values;
// on a value already holding a string, that string would leak.
void JsonValue::become(JsonType t) noexcept {
    switch (t) {
    case JsonType::Number: new (&m_text) QByteArray(); break;
    case JsonType::String: new (&m_string) QString(); break;
    case JsonType::Array: new (&m_items) Items(); break;
    case JsonType::Object: new (&m_members) Members(); break;
    case JsonType::Null:
    case JsonType::Bool: break;
    }
    m_type = t;
}

// Leaves o with its tag and a moved-from payload, which o's own destructor still ends.
void JsonValue::take(JsonValue&& o) noexcept {
    m_bool = o.m_bool;
    switch (o.m_type) {
    case JsonType::Number: new (&m_text) QByteArray(std::move(o.m_text)); break;
    case JsonType::String: new (&m_string) QString(std::move(o.m_string)); break;
    case JsonType::Array: new (&m_items) Items(std::move(o.m_items)); break;
    case JsonType::Object: new (&m_members) Members(std::move(o.m_members)); break;
    case JsonType::Null:
    case JsonType::Bool: break;
    }
    m_type = o.m_type;
}

void JsonValue::copy(const JsonValue& o) {
    m_bool = o.m_bool;
    switch (o.m_type) {
    case JsonType::Number: new (&m_text) QByteArray(o.m_text); break;
    case JsonType::String: new (&m_string) QString(o.m_string); break;
    case JsonType::Array: new (&m_items) Items(o.m_items); break;
    case JsonType::Object: new (&m_members) Members(o.m_members); break;
    case JsonType::Null:
    case JsonType::Bool: break;
    }
    // Set last: if copying a container throws, the value is still tagged Null and owns no payload.
    m_type = o.m_type;
}

JsonValue::JsonValue(const JsonValue& o) { copy(o); }

JsonValue::JsonValue(JsonValue&& o) noexcept { take(std::move(o)); }

// Copying first also means that a failed allocation leaves this value unchanged, as the steps
// after it cannot throw.
JsonValue& JsonValue::operator=(const JsonValue& o) {
    if (this != &o) {
        JsonValue c(o);  // o may live inside this value
        destroy();
        m_type = JsonType::Null;
        take(std::move(c));
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& o) noexcept {
    if (this != &o) {
        // With v = std::move(v.items()[0]), destroy() frees the array that holds o, so the payload
        // has to be out of it by then.
        JsonValue t(std::move(o));  // o may live inside this value
        destroy();
        m_type = JsonType::Null;
        take(std::move(t));
    }
    return *this;
}

// Accessors return references, so reading a value as the wrong type needs an object that outlives
// the call.
const QByteArray& JsonValue::noText() {
    static const QByteArray none;
    return none;
}

const QString& JsonValue::noString() {
    static const QString none;
    return none;
}

const JsonValue::Items& JsonValue::noItems() {
    static const Items none;
    return none;
}

const JsonValue::Members& JsonValue::noMembers() {
    static const Members none;
    return none;
}

// Changes made through items() on a non-array land here and are dropped at the next such call.
// Each thread has one container, so a later call also empties what an earlier reference shows.
JsonValue::Items& JsonValue::scratchItems() {
    thread_local Items scratch;
    scratch.clear();
    return scratch;
}

JsonValue::Members& JsonValue::scratchMembers() {
    thread_local Members scratch;
    scratch.clear();
    return scratch;
}

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.m_type = JsonType::Bool;
    v.m_bool = b;
    return v;
}

JsonValue JsonValue::number(double d) {
    // Checked before formatting, because formatDouble() would print infinity as a word, which is
    // no JSON literal.
    if (!std::isfinite(d)) throw std::invalid_argument("JSON cannot represent NaN or infinity");
    JsonValue v;
    v.become(JsonType::Number);
    v.m_text = detail::formatDouble(d);
    return v;
}

JsonValue JsonValue::integer(int64_t i) {
    JsonValue v;
    v.become(JsonType::Number);
    v.m_text = QByteArray::number(qlonglong(i));
    return v;
}

JsonValue JsonValue::numberText(QByteArray literal) {
    if (!detail::isNumberLiteral(literal))
        throw std::invalid_argument("not a JSON number: " + literal.toStdString());
    JsonValue v;
    v.become(JsonType::Number);
    v.m_text = std::move(literal);
    return v;
}

JsonValue JsonValue::string(QString s) {
    JsonValue v;
    v.become(JsonType::String);
    v.m_string = std::move(s);
    return v;
}

JsonValue JsonValue::array(Items items) {
    JsonValue v;
    v.become(JsonType::Array);
    v.m_items = std::move(items);
    return v;
}

JsonValue JsonValue::object(std::map<QString, JsonValue> members) {
    JsonValue v;
    v.become(JsonType::Object);
    v.m_members.reserve(members.size());
    // The map supplies unique keys in sorted order, so no duplicate check is needed. Its keys are
    // const and get copied; the values are moved.
    for (auto& [k, m] : members) v.m_members.emplace_back(k, std::move(m));
    return v;
}

double JsonValue::toDouble() const {
    return m_type == JsonType::Number ? detail::toDouble(m_text) : 0.0;
}

const JsonValue* JsonValue::find(const QString& key) const {
    if (m_type != JsonType::Object) return nullptr;
    // Runs backwards, so with members a=1, a=2 a search for a gives 2. The pointer goes stale once
    // an insert makes the vector grow.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

void JsonValue::insert(const QString& key, JsonValue v) {
    if (m_type == JsonType::Null) *this = object();
    if (m_type != JsonType::Object) throw std::logic_error("JsonValue::insert on a non-object");
    // A linear scan, so building an object of n keys this way takes on the order of n * n
    // comparisons. A replaced member keeps its position.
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
    // Different spellings of one value match, such as 1, 1.0 and 10e-1. The fallback compares
    // doubles, so integers beyond 2^53 that round to the same double are equal too.
    case JsonType::Number: return m_text == o.m_text || toDouble() == o.toDouble();
    case JsonType::String: return m_string == o.m_string;
    case JsonType::Array: return m_items == o.m_items;
    case JsonType::Object: {
        // Member order does not matter. With unique keys, equal counts and a match for each key on
        // this side prove that the key sets are the same.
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
