#pragma once
// Enumerations of the calendar are stored by their raw value, which is the case name:
// reading one back takes the exact text (no trimming, no case folding).
#include <QString>
#include <optional>
#include <vector>

namespace qm::json {
class JsonNode;
}

// Specialised per enumeration:
//   static constexpr std::array cases{std::pair{E::x, u"x"}, ...};   (in case order)
//   static constexpr bool listsAllCases;   (whether allCases<E>() is offered)
template <class E> struct CCEnumCases;

template <class E> QString rawValue(E e) {
    for (const auto& [c, raw] : CCEnumCases<E>::cases)
        if (c == e) return QString::fromUtf16(raw);
    return {};
}

template <class E> std::optional<E> fromRawValue(const QString& text) {
    for (const auto& [c, raw] : CCEnumCases<E>::cases)
        if (text == QStringView(raw)) return c;
    return std::nullopt;
}

template <class E>
requires CCEnumCases<E>::listsAllCases
    std::vector<E>
    allCases() {
    std::vector<E> out;
    for (const auto& entry : CCEnumCases<E>::cases) out.push_back(entry.first);
    return out;
}

// A JSON string holding one of the raw values; any other text fails with the reader's error.
template <class E> E decodeRawValue(const qm::json::JsonNode& node);
