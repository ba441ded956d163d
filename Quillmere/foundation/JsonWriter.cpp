// Deterministic writer: the same value and options always give the same bytes.
#include "Json.h"

#include <algorithm>

namespace qm::json {
namespace {

// Builds the text by recursion: value() branches on the type, array() and object() call it again
// one level deeper for their contents, and all of them append to the one buffer m_out. An instance
// serves a single run(), which moves that buffer out to the caller.
class Writer {
public:
    // The colon text is converted to UTF-8 once here, because it is appended again for each
    // member. Compact output ignores colonSpacing and uses a bare colon.
    Writer(const WriteOptions& o) : m_o(o), m_colon(o.indented ? o.colonSpacing.toUtf8() : QByteArray(":")) {}

    QByteArray run(const JsonValue& v) {
        value(v, 0);
        return std::move(m_out);
    }

private:
    // Callers test m_o.indented first. With an indent of 2, depth 3 gives a line feed and six
    // spaces.
    void newline(int depth) {
        m_out += '\n';
        m_out.append(qsizetype(depth) * m_o.indent, ' ');
    }

    void value(const JsonValue& v, int depth) {
        switch (v.type()) {
        case JsonType::Null: m_out += "null"; return;
        case JsonType::Bool: m_out += v.toBool() ? "true" : "false"; return;
        case JsonType::Number: m_out += v.numberLiteral(); return;
        case JsonType::String: string(v.toString()); return;
        case JsonType::Array: array(v, depth); return;
        case JsonType::Object: object(v, depth); return;
        }
    }

    void array(const JsonValue& v, int depth) {
        const auto& items = v.items();
        if (items.empty()) {
            m_out += "[]";
            return;
        }
        m_out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) m_out += ',';
            if (m_o.indented) newline(depth + 1);
            value(items[i], depth + 1);
        }
        // The closing bracket returns to the container's own depth, one level left of its items.
        // An empty array has already returned, so it stays [] even in indented output.
        if (m_o.indented) newline(depth);
        m_out += ']';
    }

    void object(const JsonValue& v, int depth) {
        const auto& members = v.members();
        if (members.empty()) {
            m_out += "{}";
            return;
        }
        // Sorting pointers leaves the const members untouched and copies no subtree. The sort is
        // stable, so members with equal keys keep their stored order and the output stays
        // deterministic.
        std::vector<const std::pair<QString, JsonValue>*> order;
        order.reserve(members.size());
        for (const auto& m : members) order.push_back(&m);
        // QString's operator< compares UTF-16 code units.
        if (m_o.sortKeys)
            std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first < b->first; });
        m_out += '{';
        for (size_t i = 0; i < order.size(); ++i) {
            if (i) m_out += ',';
            if (m_o.indented) newline(depth + 1);
            string(order[i]->first);
            m_out += m_colon;
            value(order[i]->second, depth + 1);
        }
        if (m_o.indented) newline(depth);
        m_out += '}';
    }

    void string(const QString& s) {
        static const char hex[] = "0123456789abcdef";
        m_out += '"';
        const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
        const char16_t* e = p + s.size();
        while (p < e) {
            char32_t c = *p++;
            if (c < 0x80) {
                // Each continue below belongs to the while loop, not the switch, and goes on to
                // the next code unit. Characters without a short escape break out to the range
                // test.
                switch (c) {
                case '"': m_out += "\\\""; continue;
                case '\\': m_out += "\\\\"; continue;
                case '\b': m_out += "\\b"; continue;
                case '\f': m_out += "\\f"; continue;
                case '\n': m_out += "\\n"; continue;
                case '\r': m_out += "\\r"; continue;
                case '\t': m_out += "\\t"; continue;
                case '/':
                    m_out += m_o.escapeSlash ? "\\/" : "/";
                    continue;
                default: break;
                }
                if (c < 0x20) {
                    const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                    m_out.append(esc, 6);
                } else {
                    m_out += char(c);
                }
                continue;
            }
            // A high surrogate counts only with a low one right after it, and p < e is tested
            // before *p is read. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the
            // low half is consumed here.
            if (c >= 0xD800 && c <= 0xDBFF && p < e && *p >= 0xDC00 && *p <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
            }
            char buf[4];
            int n;
            // The bounds pick the shortest UTF-8 form. U+00E9 takes two bytes: 0xC0 | 3 = C3, then
            // 0x80 | 0x29 = A9.
            if (c < 0x800) {
                buf[0] = char(0xC0 | (c >> 6));
                buf[1] = char(0x80 | (c & 0x3F));
                n = 2;
            } else if (c < 0x10000) {
                buf[0] = char(0xE0 | (c >> 12));
                buf[1] = char(0x80 | ((c >> 6) & 0x3F));
                buf[2] = char(0x80 | (c & 0x3F));
                n = 3;
            } else {
                buf[0] = char(0xF0 | (c >> 18));
                buf[1] = char(0x80 | ((c >> 12) & 0x3F));
                buf[2] = char(0x80 | ((c >> 6) & 0x3F));
                buf[3] = char(0x80 | (c & 0x3F));
                n = 4;
            }
            m_out.append(buf, n);
        }
        m_out += '"';
    }

    // Held by reference, so the options must outlive the writer; write() creates and uses it
    // within one expression.
    const WriteOptions& m_o;
    QByteArray m_colon;
    QByteArray m_out;
};

}  // namespace

QByteArray write(const JsonValue& v, const WriteOptions& options) {
    return Writer(options).run(v);
}

}  // namespace qm::json
