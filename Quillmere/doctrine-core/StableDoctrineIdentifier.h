#pragma once
// The six doctrine identifier types. Each wraps one opaque text; the types are distinct,
// so an EditionID never stands where a RegulationID is expected. Any text is valid, the
// empty one included; equality is canonical equivalence and the hash agrees with it.
#include "doctrine-core/DoctrineValueSupport.h"

#include <QString>
#include <concepts>
#include <functional>

namespace doctrine {

template <class Tag> class DoctrineIdentifier {
public:
    DoctrineIdentifier() = default;
    explicit DoctrineIdentifier(QString rawValue) : m_raw(std::move(rawValue)) {}
    const QString& rawValue() const { return m_raw; }

    bool operator==(const DoctrineIdentifier& o) const { return detail::same(m_raw, o.m_raw); }

    static DoctrineIdentifier fromJson(const qm::json::JsonNode& node) { return DoctrineIdentifier(node.toString()); }
    qm::json::JsonValue toJson() const { return qm::json::JsonValue::string(m_raw); }

private:
    QString m_raw;
};

template <class Tag> size_t qHash(const DoctrineIdentifier<Tag>& id, size_t seed = 0) {
    return detail::hashText(id.rawValue(), seed);
}

// What code that works on any doctrine identifier is written against.
template <class T>
concept StableDoctrineIdentifier = requires(const T& t, QString s) {
    T(s);
    { t.rawValue() } -> std::convertible_to<QString>;
    { T::fromJson(std::declval<const qm::json::JsonNode&>()) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<qm::json::JsonValue>;
    { qHash(t, size_t(0)) } -> std::convertible_to<size_t>;
}
&&std::equality_comparable<T>;

using EditionID = DoctrineIdentifier<struct EditionIDTag>;
using RegulationID = DoctrineIdentifier<struct RegulationIDTag>;
using ContentUnitID = DoctrineIdentifier<struct ContentUnitIDTag>;
using ContentBlockID = DoctrineIdentifier<struct ContentBlockIDTag>;
using CrosswalkID = DoctrineIdentifier<struct CrosswalkIDTag>;
using BookmarkID = DoctrineIdentifier<struct BookmarkIDTag>;

}  // namespace doctrine

template <class Tag> struct std::hash<doctrine::DoctrineIdentifier<Tag>> {
    size_t operator()(const doctrine::DoctrineIdentifier<Tag>& id) const { return doctrine::qHash(id); }
};
