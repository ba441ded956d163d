#pragma once
// Shared pieces of the calendar's JSON forms (inside the library's sources only).
#include "foundation/Json.h"
#include <QList>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace cc_json {

using qm::json::JsonNode;
using qm::json::JsonType;
using qm::json::JsonValue;

// Deep enough for the year file (about a dozen levels), shallow enough for a hostile one.
inline constexpr int kMaxDepth = 64;

// An object whose keys keep the given order, so encoded records read in table order.
inline JsonValue object(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue v = JsonValue::object();
    for (const auto& [key, value] : members) v.insert(QString::fromLatin1(key), value);
    return v;
}

template <class T, class F> QList<T> decodeList(const JsonNode& node, F decodeOne) {
    QList<T> out;
    const auto elements = node.elements();
    out.reserve(qsizetype(elements.size()));
    for (const auto& e : elements) out.append(decodeOne(e));
    return out;
}

inline QStringList decodeStrings(const JsonNode& node) {
    return decodeList<QString>(node, [](const JsonNode& e) { return e.toString(); });
}

template <class T, class F> JsonValue encodeList(const QList<T>& list, F encodeOne) {
    std::vector<JsonValue> items;
    items.reserve(size_t(list.size()));
    for (const auto& x : list) items.push_back(encodeOne(x));
    return JsonValue::array(std::move(items));
}

inline JsonValue encodeStrings(const QStringList& list) {
    return encodeList(list, [](const QString& s) { return JsonValue::string(s); });
}

// Records write their keys in table order; nothing else about the layout is promised.
inline qm::json::WriteOptions writeOptions() {
    qm::json::WriteOptions o;
    o.sortKeys = false;
    o.indented = true;
    return o;
}

}  // namespace cc_json
