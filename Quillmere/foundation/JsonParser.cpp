// Strict RFC 8259 reader: no comments, trailing commas, leading zeros, NaN,
// unpaired surrogates, raw control characters, invalid UTF-8 or trailing garbage.
#include "Json.h"
#include "JsonNumber.h"

#include <algorithm>
#include <cstring>

namespace qm::json {
namespace {

// Turns one UTF-8 document into a JsonValue tree by recursive descent. parseDocument starts
// parseValue, which picks a method by the current byte; arrays and objects call parseValue again
// for their contents. The methods share one cursor, m_p, which only moves forward, and each token
// method expects it on the token's first byte and leaves it just after the last. Errors are thrown
// from failAt, so no partial tree is returned. The parser holds pointers into the caller's bytes,
// which must outlive it.
class Parser {
public:
    Parser(const QByteArray& utf8, int maxDepth)
        : m_begin(utf8.constData()), m_p(m_begin), m_end(m_begin + utf8.size()), m_maxDepth(maxDepth) {}

    JsonValue parseDocument() {
        // A UTF-8 byte order mark is tolerated (and ignored) at the very start.
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
        skipSpace();
        JsonValue v = parseValue(0);
        skipSpace();
        // Numbers and words stop at their last valid byte, so leftovers such as the "x" in "truex"
        // are caught here when they follow the top-level value.
        if (m_p != m_end) fail("unexpected content after the JSON value");
        return v;
    }

private:
    [[noreturn]] void fail(const QString& what) const { failAt(m_p, what); }
    // Takes its own position because some callers have already moved m_p past the start of the
    // faulty token. The offset counts from m_begin, so a skipped byte order mark is included.
    [[noreturn]] void failAt(const char* at, const QString& what) const {
        // The message goes in last, so that a percent sequence inside it is not taken for a
        // placeholder.
        throw JsonDecodeError({}, QStringLiteral("invalid JSON at byte %1: %2").arg(at - m_begin).arg(what));
    }
    QString describeHere() const {
        if (m_p >= m_end) return QStringLiteral("end of input");
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c > 0x20 && c < 0x7F) return QStringLiteral("'%1'").arg(QChar(c));
        return QStringLiteral("byte 0x%1").arg(c, 2, 16, QChar('0'));
    }
    [[noreturn]] void unexpected(const char* expected) const {
        fail(QStringLiteral("expected %1 but found %2").arg(QLatin1String(expected), describeHere()));
    }

    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }

    // depth is the number of containers already open around this value, 0 for the top-level one.
    // The caller must have skipped white space, since a space here would end up in parseNumber and
    // be refused.
    JsonValue parseValue(int depth) {
        if (m_p >= m_end) unexpected("a value");
        switch (*m_p) {
        case '{': return parseObject(depth + 1);
        case '[': return parseArray(depth + 1);
        case '"': return JsonValue::string(parseString());
        case 't': literal("true"); return JsonValue::boolean(true);
        case 'f': literal("false"); return JsonValue::boolean(false);
        case 'n': literal("null"); return JsonValue();
        default: return parseNumber();
        }
    }

    void literal(const char* word) {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) unexpected("a value");
        m_p += n;
    }

    JsonValue parseNumber() {
        const size_t n = detail::scanNumber(m_p, m_end);
        if (n == 0) unexpected("a value");
        const char* start = m_p;
        m_p += n;
        // The scan stops after a leading zero, so "012" gives n = 1 and m_p lands on the "1". The
        // error points back to the start of the number.
        if (m_p < m_end && *m_p >= '0' && *m_p <= '9') failAt(start, QStringLiteral("leading zeros are not allowed"));
        JsonValue v = JsonValue::numberText(QByteArray(start, qsizetype(n)));
        return v;
    }

    // Runs before the bracket is consumed, so the error points at it, and it bounds the recursion:
    // with a limit of 1, "[1]" passes and "[[1]]" fails at its second bracket.
    void checkDepth(int depth) const {
        if (depth > m_maxDepth) fail(QStringLiteral("nesting deeper than %1 levels").arg(m_maxDepth));
    }

    JsonValue parseArray(int depth) {
        checkDepth(depth);
        ++m_p;
        JsonValue arr = JsonValue::array();
        auto& items = arr.items();
        skipSpace();
        if (m_p < m_end && *m_p == ']') { ++m_p; return arr; }
        for (;;) {
            skipSpace();
            // depth is passed unchanged, as parseValue adds one itself when it opens a nested
            // container.
            items.push_back(parseValue(depth));
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p < m_end && *m_p == ']') fail(QStringLiteral("trailing comma in array"));
                continue;
            }
            if (m_p < m_end && *m_p == ']') { ++m_p; return arr; }
            unexpected("',' or ']'");
        }
    }

    JsonValue parseObject(int depth) {
        checkDepth(depth);
        ++m_p;
        JsonValue obj = JsonValue::object();
        auto& members = obj.members();
        skipSpace();
        if (m_p < m_end && *m_p == '}') { ++m_p; return obj; }
        for (;;) {
            skipSpace();
            if (m_p >= m_end || *m_p != '"') unexpected("a string key");
            QString key = parseString();
            skipSpace();
            if (m_p >= m_end || *m_p != ':') unexpected("':'");
            ++m_p;
            skipSpace();
            members.emplace_back(std::move(key), parseValue(depth));
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p < m_end && *m_p == '}') fail(QStringLiteral("trailing comma in object"));
                continue;
            }
            if (m_p < m_end && *m_p == '}') { ++m_p; break; }
            unexpected("',' or '}'");
        }
        removeDuplicateKeys(members);
        return obj;
    }

    // The last value of a repeated key wins; it takes the first occurrence's place.
    static void removeDuplicateKeys(std::vector<std::pair<QString, JsonValue>>& members) {
        const size_t n = members.size();
        if (n < 2) return;
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        // Stable sorting keeps equal keys in input order, so the first index of a group is the
        // first occurrence and the last one holds the value that wins. Keys a, b, a give the order
        // 0, 2, 1. Sorting indexes leaves the members themselves in place.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return members[a].first < members[b].first; });
        std::vector<bool> drop;
        for (size_t i = 0; i + 1 < n;) {
            size_t j = i + 1;
            while (j < n && members[order[j]].first == members[order[i]].first) ++j;
            if (j - i > 1) {
                if (drop.empty()) drop.assign(n, false);
                // For a:1, b:2, a:3, member 0 takes the value 3 and member 2 is marked, which
                // leaves a:3, b:2.
                members[order[i]].second = std::move(members[order[j - 1]].second);
                for (size_t k = i + 1; k < j; ++k) drop[order[k]] = true;
            }
            i = j;
        }
        if (drop.empty()) return;
        size_t w = 0;
        for (size_t r = 0; r < n; ++r)
            if (!drop[r]) {
                // Survivors slide down in their old order. Until the first dropped member w equals
                // r, and the test avoids moving a member onto itself.
                if (w != r) members[w] = std::move(members[r]);
                ++w;
            }
        members.erase(members.begin() + qsizetype(w), members.end());   // not resize: clang wants a default JsonValue
    }

    // Reads four hex digits of either case without moving m_p: "00e9" gives 0xE9.
    int hex4(const char* at) const {
        if (m_end - at < 4) failAt(at, QStringLiteral("incomplete \\u escape"));
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = at[i];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
            else failAt(at, QStringLiteral("invalid \\u escape"));
        }
        return v;
    }

    QString parseString() {
        ++m_p;   // opening quote
        const char* start = m_p;
        // Fast path: plain ASCII with no escapes.
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                QString s = QString::fromLatin1(start, m_p - start);
                ++m_p;
                return s;
            }
            if (c < 0x20 || c == '\\' || c >= 0x80) break;
            ++m_p;
        }
        // Keeps the text already passed over, so the slow path goes on from m_p without rereading
        // it. Running out of input also leads here, and the loop then reports the unterminated
        // string.
        m_buf.assign(start, m_p);
        for (;;) {
            if (m_p >= m_end) fail(QStringLiteral("unterminated string"));
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                // Copies the units out, so m_buf can be reused for the next string.
                return QString(reinterpret_cast<const QChar*>(m_buf.data()), qsizetype(m_buf.size()));
            }
            if (c == '\\') { escape(); continue; }
            if (c < 0x20) fail(QStringLiteral("unescaped control character in string"));
            if (c < 0x80) { m_buf.push_back(c); ++m_p; continue; }
            utf8();
        }
    }

    void escape() {
        const char* at = m_p;
        if (m_end - m_p < 2) fail(QStringLiteral("unterminated string"));
        const char c = m_p[1];
        m_p += 2;
        switch (c) {
        case '"': m_buf.push_back(u'"'); return;
        case '\\': m_buf.push_back(u'\\'); return;
        case '/': m_buf.push_back(u'/'); return;
        case 'b': m_buf.push_back(u'\b'); return;
        case 'f': m_buf.push_back(u'\f'); return;
        case 'n': m_buf.push_back(u'\n'); return;
        case 'r': m_buf.push_back(u'\r'); return;
        case 't': m_buf.push_back(u'\t'); return;
        case 'u': break;
        default: failAt(at, QStringLiteral("invalid escape sequence"));
        }
        const int u = hex4(m_p);
        m_p += 4;
        if (u >= 0xDC00 && u <= 0xDFFF) failAt(at, QStringLiteral("unpaired surrogate in \\u escape"));
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u')
                failAt(at, QStringLiteral("unpaired surrogate in \\u escape"));
            const int low = hex4(m_p + 2);
            if (low < 0xDC00 || low > 0xDFFF) failAt(at, QStringLiteral("unpaired surrogate in \\u escape"));
            m_p += 6;
            m_buf.push_back(char16_t(u));
            m_buf.push_back(char16_t(low));
            return;
        }
        m_buf.push_back(char16_t(u));
    }

    void utf8() {
        const auto* s = reinterpret_cast<const unsigned char*>(m_p);
        const auto* e = reinterpret_cast<const unsigned char*>(m_end);
        const unsigned char c = s[0];
        int n;
        char32_t cp;
        // These bound only the second byte. Narrowing them by lead byte refuses overlong forms,
        // surrogates and code points above 0x10FFFF: after E0, a second byte below A0 would encode
        // a value below 0x800, which fits in two bytes.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 3; cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;   // no encoded surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4; cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else fail(QStringLiteral("invalid UTF-8"));
        if (e - s < n) fail(QStringLiteral("invalid UTF-8"));
        for (int i = 1; i < n; ++i) {
            const unsigned char b = s[i];
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) fail(QStringLiteral("invalid UTF-8"));
            // Each step appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        m_p += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            m_buf.push_back(char16_t(0xD800 + (cp >> 10)));
            m_buf.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            m_buf.push_back(char16_t(cp));
        }
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    int m_maxDepth;
    std::vector<char16_t> m_buf;
};

}  // namespace

JsonValue parse(const QByteArray& utf8, int maxDepth) {
    return Parser(utf8, maxDepth).parseDocument();
}

}  // namespace qm::json
