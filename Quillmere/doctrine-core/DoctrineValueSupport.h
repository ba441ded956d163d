#pragma once
// Equality, hashing and JSON helpers shared by the doctrine records. Texts compare by
// canonical equivalence and hash their NFC form, so a precomposed Hangul syllable and
// the same syllable as conjoining jamo are one value everywhere in the library.
#include "foundation/Json.h"

#include <QHashFunctions>
#include <QString>
#include <optional>
#include <type_traits>
#include <vector>

namespace doctrine::detail {

bool same(const QString& a, const QString& b);
size_t hashText(const QString& s, size_t seed);
// True when every unit lies where NFC can change nothing (below U+0300, a precomposed
// Hangul syllable or a CJK ideograph); such texts are their own canonical form.
bool isCertainlyNfc(QStringView s);

template <class T> bool same(const T& a, const T& b) { return a == b; }
template <class T> bool same(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || same(*a, *b);
}
template <class T> bool same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Folds field hashes into one; texts go through hashText, everything else through qHash.
class Hasher {
public:
    explicit Hasher(size_t seed) : m_h(seed) {}
    Hasher& add(const QString& s) { return mix(hashText(s, 0)); }
    template <class T> Hasher& add(const std::optional<T>& v) {
        if (!v) return mix(0x9e3779b9u);
        mix(1);
        return add(*v);
    }
    template <class T> Hasher& add(const std::vector<T>& v) {
        mix(v.size());
        for (const auto& x : v) add(x);
        return *this;
    }
    template <class T> Hasher& add(const T& v) {
        if constexpr (std::is_enum_v<T>) return mix(size_t(v));
        else return mix(qHash(v, 0));
    }
    size_t value() const { return m_h; }
private:
    Hasher& mix(size_t v) {
        m_h ^= v + 0x9e3779b97f4a7c15ull + (m_h << 6) + (m_h >> 2);
        return *this;
    }
    size_t m_h;
};

// JSON reading and writing of the field types the records share.
using qm::json::JsonNode;
using qm::json::JsonValue;

// Decodes an enumeration from its exact raw value; any other text fails at the node.
template <class E> E decodeRaw(const JsonNode& node, std::optional<E> (*fromRaw)(const QString&), const char* what) {
    const QString raw = node.toString();
    if (auto v = fromRaw(raw)) return *v;
    node.fail(QStringLiteral("\"%1\" is not a valid %2").arg(raw, QLatin1String(what)));
}

template <class T, class F> std::vector<T> decodeArray(const JsonNode& node, F decode) {
    std::vector<T> out;
    const auto elements = node.elements();
    out.reserve(elements.size());
    for (const auto& e : elements) out.push_back(decode(e));
    return out;
}

template <class T, class F> JsonValue encodeArray(const std::vector<T>& items, F encode) {
    std::vector<JsonValue> out;
    out.reserve(items.size());
    for (const auto& x : items) out.push_back(encode(x));
    return JsonValue::array(std::move(out));
}

std::vector<QString> decodeStrings(const JsonNode& node);
JsonValue encodeStrings(const std::vector<QString>& strings);

// Reads JSON text into a tree with the library's nesting bound; throws JsonDecodeError.
JsonValue parseDocument(const QByteArray& utf8);

}  // namespace doctrine::detail
