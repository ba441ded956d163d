#pragma once
// Enumerations stored by their raw value (a Korean label): reading one back needs an
// exact, case-sensitive match, otherwise there is no value and the caller falls back.
#include "foundation/Json.h"
#include <QString>
#include <optional>

namespace qm {

// Specialised per enumeration: `static constexpr std::array<E, N> all` in case order.
template <class E> struct EnumCases;

template <class E> std::optional<E> fromRawValue(const QString& text) {
    for (E e : EnumCases<E>::all)
        if (rawValue(e) == text) return e;
    return std::nullopt;
}

// A stored value read back, or the caller's fallback when it is not a raw value
// (an unknown stored translation becomes 개역개정, for example).
template <class E> E fromRawValue(const QString& text, E fallback) { return qm::fromRawValue<E>(text).value_or(fallback); }

// For values kept in JSON as their raw value text: an unknown text fails decoding.
template <class E> E decodeRawValue(const json::JsonNode& node) {
    const QString text = node.toString();
    if (auto e = qm::fromRawValue<E>(text)) return *e;  // qualified: ADL would also find the calendar library's
    node.fail(QStringLiteral("unknown value \"%1\"").arg(text));
}

}  // namespace qm
