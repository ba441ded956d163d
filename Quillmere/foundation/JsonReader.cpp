// Strict RFC 8259 reader: no comments, trailing commas, leading zeros, NaN,
// unpaired surrogates, raw control characters, invalid UTF-8 or trailing garbage.
#include "JsonReader.h"
#include "JsonNumber.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qm::json {

namespace {

// Up to the first byte of `w` (eight bytes, all below 0x80) that is below 0x20 or a
// backslash: the bytes a string run of plain ASCII can be copied over.
inline bool plainAsciiWord(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    if (w & high) return false;
    // With each byte below 0x80, subtracting 0x20 sets a byte's top bit only if that byte was
    // below 0x20 or a lower one borrowed, which itself means a control byte was there. 0x1F gives
    // 0xFF and is caught; 0x20 gives 0x00 and passes.
    const uint64_t control = (w - 0x20 * ones) & ~w & high;
    // The XOR turns a backslash into zero, so subtracting one sets its top bit: 0x5C gives 0x00
    // and then 0xFF, while 0x5D gives 0x01 and then 0x00. Quotes are not tested, because
    // decodeString passes only bytes before the next one.
    const uint64_t b = w ^ (0x5C * ones);
    const uint64_t backslash = (b - ones) & ~b & high;
    return !(control | backslash);
}

}  // namespace

// The reader serves two styles over one cursor, m_p. A caller can step through a container with
// beginObject or beginArray, then call nextMember, nextMemberPlain or nextElement until it returns
// false, taking exactly one value after each true. Or it can let readValue build a whole subtree,
// or skipValue pass over one. beginDocument comes first and endDocument last. m_stack holds the
// containers opened by stepping; nesting inside readValue and skipValue is tracked by recursion
// depth. The input bytes must outlive the reader.
JsonReader::JsonReader(QByteArrayView utf8, int maxDepth, int64_t maxValues)
    : m_begin(utf8.data()), m_p(m_begin), m_end(m_begin + utf8.size()), m_maxDepth(maxDepth), m_maxValues(maxValues) {}

void JsonReader::fail(const QString& what) const { failAt(m_p, what); }

void JsonReader::failAt(const char* at, const QString& what) const {
    throw JsonDecodeError({}, QStringLiteral("invalid JSON at byte %1: %2").arg(at - m_begin).arg(what));
}

QString JsonReader::describeHere() const {
    if (m_p >= m_end) return QStringLiteral("end of input");
    const unsigned char c = static_cast<unsigned char>(*m_p);
    if (c > 0x20 && c < 0x7F) return QStringLiteral("'%1'").arg(QChar(c));
    return QStringLiteral("byte 0x%1").arg(c, 2, 16, QChar('0'));
}

void JsonReader::unexpected(const char* expected) const {
    fail(QStringLiteral("expected %1 but found %2").arg(QLatin1String(expected), describeHere()));
}

void JsonReader::skipSpace() {
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
}

void JsonReader::checkDepth(qsizetype depth) const {
    if (depth > m_maxDepth) fail(QStringLiteral("nesting deeper than %1 levels").arg(m_maxDepth));
}

void JsonReader::beginDocument() {
    // A UTF-8 byte order mark is tolerated (and ignored) at the very start.
    if (m_p == m_begin && m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
    skipSpace();
}

void JsonReader::endDocument() {
    skipSpace();
    if (m_p != m_end) fail(QStringLiteral("unexpected content after the JSON value"));
}

// Judges by the first byte alone and leaves it unread, so the result says which read to try, not
// that it will succeed: "tru" reports Bool and fails when it is read.
JsonType JsonReader::peek() {
    skipSpace();
    if (m_p >= m_end) unexpected("a value");
    switch (*m_p) {
    case '{': return JsonType::Object;
    case '[': return JsonType::Array;
    case '"': return JsonType::String;
    case 't':
    case 'f': return JsonType::Bool;
    case 'n': return JsonType::Null;
    default:
        if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) return JsonType::Number;
        unexpected("a value");
    }
}

void JsonReader::beginObject() {
    skipSpace();
    if (m_p >= m_end || *m_p != '{') unexpected("'{'");
    // The check precedes both the step and the push, so a failure leaves m_p on the bracket and
    // m_stack unchanged.
    checkDepth(qsizetype(m_stack.size()) + 1);
    ++m_p;
    m_stack.push_back({true, true});
}

void JsonReader::beginArray() {
    skipSpace();
    if (m_p >= m_end || *m_p != '[') unexpected("'['");
    checkDepth(qsizetype(m_stack.size()) + 1);
    ++m_p;
    m_stack.push_back({false, true});
}

// Before the next member or element: the closing bracket, a comma, or (first) neither.
bool JsonReader::nextIn(bool object) {
    // Needs an open container, since back() on an empty stack is undefined: a begin call must come
    // first, and no call may follow the false that closed the outermost container.
    Container& c = m_stack.back();
    const char close = object ? '}' : ']';
    skipSpace();
    if (c.first) {
        // Cleared on the first call, so that later calls require a comma or the closing bracket.
        // For "[1,2]" the calls return true at the 1, true at the 2 once the comma is passed, and
        // false at the bracket.
        c.first = false;
        if (m_p < m_end && *m_p == close) {
            ++m_p;
            m_stack.pop_back();
            return false;
        }
        return true;
    }
    if (m_p < m_end && *m_p == ',') {
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == close)
            fail(object ? QStringLiteral("trailing comma in object") : QStringLiteral("trailing comma in array"));
        return true;
    }
    if (m_p < m_end && *m_p == close) {
        ++m_p;
        m_stack.pop_back();
        return false;
    }
    unexpected(object ? "',' or '}'" : "',' or ']'");
}

void JsonReader::readKeySeparator() {
    skipSpace();
    if (m_p >= m_end || *m_p != ':') unexpected("':'");
    ++m_p;
    skipSpace();
}

bool JsonReader::nextMember(QString& key) {
    if (!nextIn(true)) return false;
    if (m_p >= m_end || *m_p != '"') unexpected("a string key");
    key = readString();
    readKeySeparator();
    return true;
}

// Gives the key as a view into the input when it needs no decoding, which avoids building a
// QString. When plain is false the key held an escape or a non-ASCII byte; it has been checked and
// passed over, and key is left empty. Callers must test plain to tell this from a real empty key,
// which gives an empty view with plain true.
bool JsonReader::nextMemberPlain(QByteArrayView& key, bool& plain) {
    if (!nextIn(true)) return false;
    if (m_p >= m_end || *m_p != '"') unexpected("a string key");
    const char* start = m_p + 1;
    const char* p = start;
    while (p < m_end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
           static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (p < m_end && *p == '"') {
        key = QByteArrayView(start, p - start);
        plain = true;
        m_p = p + 1;
    } else {
        // m_p still stands on the opening quote, since the scan moved only p.
        readString();  // checks it, or fails with the reason
        key = {};
        plain = false;
    }
    readKeySeparator();
    return true;
}

bool JsonReader::nextElement() { return nextIn(false); }

qsizetype JsonReader::appendString(QString& out) {
    skipSpace();
    if (m_p >= m_end || *m_p != '"') unexpected("a string");
    ++m_p;
    const qsizetype start = out.size();
    const qsizetype end = decodeString(out, start);
    // Cuts off the spare room decodeString leaves behind the text; what out held before start is
    // kept.
    out.resize(end);
    return end - start;
}

QString JsonReader::readString() {
    skipSpace();
    if (m_p >= m_end || *m_p != '"') unexpected("a string");
    ++m_p;
    // m_scratch stays longer than the text, so the count n is what marks its end. Copying n units
    // out leaves the buffer free for the next string.
    const qsizetype n = decodeString(m_scratch, 0);
    return QString(m_scratch.constData(), n);
}

// A run of plain text is decoded and checked in one pass straight into `out`, which is
// first grown to the run's longest possible length: UTF-16 never needs more units than
// UTF-8 has bytes, and a run cannot go past the next quote byte (no multi-byte sequence
// contains one).
qsizetype JsonReader::decodeString(QString& out, qsizetype size) {
    // m_p must be just past the opening quote. Each pass copies a run up to a quote, a backslash
    // or a bad byte, and only an escape leads to another pass. size counts the units written so
    // far; out itself is longer.
    for (;;) {
        // This may find an escaped quote. The run then stops at the backslash before it, escape()
        // consumes both, and the next pass searches again. With no quote left, the run extends to
        // the end of input, so a bad byte is still reported before the missing quote.
        const char* quote = static_cast<const char*>(std::memchr(m_p, '"', size_t(m_end - m_p)));
        const auto* s = reinterpret_cast<const unsigned char*>(m_p);
        const auto* e = reinterpret_cast<const unsigned char*>(quote ? quote : m_end);
        out.resize(size + (e - s) + 2);  // and two units for an escape at its end
        // Taken anew in each pass, because resize may move the data.
        char16_t* const base = reinterpret_cast<char16_t*>(out.data());
        char16_t* o = base + size;
        while (s < e) {
            const unsigned c = *s;
            if (c < 0x80) {
                if (c < 0x20 || c == '\\') break;
                *o++ = char16_t(c);
                ++s;
                // Long runs of plain ASCII (English text) go eight bytes at a time.
                while (e - s >= 8) {
                    uint64_t w;
                    std::memcpy(&w, s, 8);
                    // The failed word is not consumed; the outer loop takes it byte by byte up to
                    // the one that stops the run.
                    if (!plainAsciiWord(w)) break;
                    for (int k = 0; k < 8; ++k) o[k] = char16_t(s[k]);
                    o += 8;
                    s += 8;
                }
                continue;
            }
            if (c < 0xE0) {
                // C0, C1 and stray continuation bytes all lie below 0xC2. This break leaves the
                // run with s on the lead byte, and the code after the loop reports it as invalid
                // UTF-8.
                if (c < 0xC2 || e - s < 2 || (s[1] & 0xC0) != 0x80) break;
                *o++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
                s += 2;
            } else if (c < 0xF0) {
                // Hangul and CJK: runs of three-byte sequences, taken in one loop.
                bool bad = false;
                // The breaks inside leave only this inner loop, so bad carries the failure to the
                // outer one.
                do {
                    if (e - s < 3 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80) {
                        bad = true;
                        break;
                    }
                    // For EC 95 88 this is 0xC000 + 0x540 + 0x08 = 0xC548.
                    const char32_t cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
                    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                        bad = true;
                        break;
                    }  // overlong or a surrogate
                    *o++ = char16_t(cp);
                    s += 3;
                } while (s < e && (*s & 0xF0) == 0xE0);
                if (bad) break;
                // A single space between words goes without a trip through the outer loop.
                if (s + 1 < e && *s == ' ' && (s[1] & 0xF0) == 0xE0) {
                    *o++ = u' ';
                    ++s;
                }
            } else {
                if (c > 0xF4 || e - s < 4 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80 || (s[3] & 0xC0) != 0x80)
                    break;
                char32_t cp = ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
                // Checking the decoded value covers both ends: F0 80 80 80 gives 0, an overlong
                // form, and F4 90 80 80 gives 0x110000, past the last code point.
                if (cp < 0x10000 || cp > 0x10FFFF) break;
                cp -= 0x10000;
                *o++ = char16_t(0xD800 + (cp >> 10));
                *o++ = char16_t(0xDC00 + (cp & 0x3FF));
                s += 4;
            }
        }
        size = o - base;
        m_p = reinterpret_cast<const char*>(s);
        if (m_p >= m_end) fail(QStringLiteral("unterminated string"));
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            ++m_p;
            return size;
        }
        if (c == '\\') {
            // Nothing has resized out since o was taken, so it is still valid, and the two spare
            // units cover the most an escape can write.
            size += escape(o);
            continue;
        }
        if (c < 0x20) fail(QStringLiteral("unescaped control character in string"));
        fail(QStringLiteral("invalid UTF-8"));
    }
}

// Expects m_p on the backslash and room for two units at out. Returns how many it wrote: two for a
// surrogate pair, otherwise one.
qsizetype JsonReader::escape(char16_t* out) {
    const char* at = m_p;
    if (m_end - m_p < 2) fail(QStringLiteral("unterminated string"));
    const char c = m_p[1];
    m_p += 2;
    switch (c) {
    case '"': *out = u'"'; return 1;
    case '\\': *out = u'\\'; return 1;
    case '/': *out = u'/'; return 1;
    case 'b': *out = u'\b'; return 1;
    case 'f': *out = u'\f'; return 1;
    case 'n': *out = u'\n'; return 1;
    case 'r': *out = u'\r'; return 1;
    case 't': *out = u'\t'; return 1;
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
        out[0] = char16_t(u);
        out[1] = char16_t(low);
        return 2;
    }
    *out = char16_t(u);
    return 1;
}

int JsonReader::hex4(const char* at) const {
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

JsonValue JsonReader::readValue() {
    skipSpace();
    // Containers opened by stepping count towards the depth limit too: inside two of them the
    // value starts at depth 2, and an array there is level 3.
    return parseValue(int(m_stack.size()));
}

void JsonReader::skipValue() {
    skipSpace();
    skipParsed(int(m_stack.size()));
}

// parseValue's checks, in its order and with its errors, without building anything.
void JsonReader::skipParsed(int depth) {
    if (m_p >= m_end) unexpected("a value");
    // Passed-over values count against the same budget as built ones, as parse() counts them.
    if (++m_values > m_maxValues) throw JsonTooManyValuesError(m_maxValues, offset());
    switch (*m_p) {
    case '{': {
        checkDepth(depth + 1);
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return;
        }
        for (;;) {
            skipSpace();
            if (m_p >= m_end || *m_p != '"') unexpected("a string key");
            ++m_p;
            // The key is decoded for its checks alone and the text is dropped. Repeated keys are
            // not looked for here.
            decodeString(m_scratch, 0);
            skipSpace();
            if (m_p >= m_end || *m_p != ':') unexpected("':'");
            ++m_p;
            skipSpace();
            skipParsed(depth + 1);
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p < m_end && *m_p == '}') fail(QStringLiteral("trailing comma in object"));
                continue;
            }
            if (m_p < m_end && *m_p == '}') {
                ++m_p;
                return;
            }
            unexpected("',' or '}'");
        }
    }
    case '[': {
        checkDepth(depth + 1);
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return;
        }
        for (;;) {
            skipSpace();
            skipParsed(depth + 1);
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p < m_end && *m_p == ']') fail(QStringLiteral("trailing comma in array"));
                continue;
            }
            if (m_p < m_end && *m_p == ']') {
                ++m_p;
                return;
            }
            unexpected("',' or ']'");
        }
    }
    case '"':
        ++m_p;
        decodeString(m_scratch, 0);
        return;
    case 't': literal("true"); return;
    case 'f': literal("false"); return;
    case 'n': literal("null"); return;
    default: {
        const size_t n = detail::scanNumber(m_p, m_end);
        if (n == 0) unexpected("a value");
        const char* start = m_p;
        m_p += n;
        if (m_p < m_end && *m_p >= '0' && *m_p <= '9') failAt(start, QStringLiteral("leading zeros are not allowed"));
    }
    }
}

// Short plain keys repeat from object to object ("1", "2", "name"): the tree shares one
// string for each instead of allocating it again.
QString JsonReader::readKey() {
    const char* start = m_p + 1;
    const char* p = start;
    const char* limit = std::min(m_end, start + KeyCache::kMaxLength);
    while (p < limit && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
           static_cast<unsigned char>(*p) < 0x80)
        ++p;
    // limit is tested before *p is read, since it may be m_end. A key with an escape or a
    // non-ASCII byte, or one of kMaxLength bytes or more, goes to readString, which finds m_p
    // still on the opening quote.
    if (p == limit || *p != '"') return readString();
    const size_t n = size_t(p - start);
    size_t h = n;
    // Starting from the length, "ab" gives 2, then 159, then 5027.
    for (size_t i = 0; i < n; ++i) h = h * 31 + static_cast<unsigned char>(start[i]);
    if (!m_keys) m_keys = std::make_unique<KeyCache>();
    KeyCache::Slot& slot = m_keys->entries[h % KeyCache::kSlots];
    m_p = p + 1;
    // Different keys can fall into one slot, so the length and bytes decide, not the hash. On a
    // mismatch the newer key replaces the older; members that hold the older string keep it,
    // because QString data is shared by reference count.
    if (slot.length == n && std::memcmp(slot.bytes, start, n) == 0) return slot.key;
    slot.length = n;
    std::memcpy(slot.bytes, start, n);
    slot.key = QString::fromLatin1(start, qsizetype(n));
    return slot.key;
}

JsonValue JsonReader::parseValue(int depth) {
    if (m_p >= m_end) unexpected("a value");
    // A container counts as a value itself, while member names do not: "[1,2]" uses 3, so a limit
    // of 2 throws on reaching the 2. The counter runs on across readValue and skipValue calls.
    if (++m_values > m_maxValues) throw JsonTooManyValuesError(m_maxValues, offset());
    switch (*m_p) {
    case '{': return parseObject(depth + 1);
    case '[': return parseArray(depth + 1);
    case '"': return JsonValue::string(readString());
    case 't': literal("true"); return JsonValue::boolean(true);
    case 'f': literal("false"); return JsonValue::boolean(false);
    case 'n': literal("null"); return JsonValue();
    default: return parseNumber();
    }
}

void JsonReader::literal(const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) unexpected("a value");
    m_p += n;
}

JsonValue JsonReader::parseNumber() {
    const size_t n = detail::scanNumber(m_p, m_end);
    if (n == 0) unexpected("a value");
    const char* start = m_p;
    m_p += n;
    if (m_p < m_end && *m_p >= '0' && *m_p <= '9') failAt(start, QStringLiteral("leading zeros are not allowed"));
    return JsonValue::numberText(QByteArray(start, qsizetype(n)));
}

JsonValue JsonReader::parseArray(int depth) {
    checkDepth(depth);
    ++m_p;
    JsonValue arr = JsonValue::array();
    skipSpace();
    if (m_p < m_end && *m_p == ']') {
        ++m_p;
        return arr;
    }
    while (m_itemScratch.size() <= size_t(depth)) m_itemScratch.emplace_back();
    // Each nesting level has its own scratch list, since parseValue may fill deeper ones while
    // this one is half full. The reference is held across those calls, so growing m_itemScratch
    // must not move its elements.
    auto& items = m_itemScratch[size_t(depth)];
    // Drops what an earlier read may have left here by throwing in the middle of an array.
    items.clear();
    for (;;) {
        skipSpace();
        items.push_back(parseValue(depth));
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            skipSpace();
            if (m_p < m_end && *m_p == ']') fail(QStringLiteral("trailing comma in array"));
            continue;
        }
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            break;
        }
        unexpected("',' or ']'");
    }
    // Moves the items into a list filled in one go at its final size, while the scratch list keeps
    // its memory for the next array at this depth.
    arr.items().assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    items.clear();
    return arr;
}

namespace {

// The last value of a repeated key wins; it takes the first occurrence's place.
void mergeDuplicateKeys(std::vector<std::pair<QString, JsonValue>>& members) {
    const size_t n = members.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // The sort must be stable, so that each group runs from first to last occurrence. For x:1,
    // y:2, x:3, x:4 the order is 0, 2, 3, 1: member 0 takes the value 4, members 2 and 3 are
    // dropped, and x:4, y:2 remain.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return members[a].first < members[b].first; });
    std::vector<bool> drop;
    for (size_t i = 0; i + 1 < n;) {
        size_t j = i + 1;
        while (j < n && members[order[j]].first == members[order[i]].first) ++j;
        if (j - i > 1) {
            if (drop.empty()) drop.assign(n, false);
            members[order[i]].second = std::move(members[order[j - 1]].second);
            for (size_t k = i + 1; k < j; ++k) drop[order[k]] = true;
        }
        i = j;
    }
    if (drop.empty()) return;
    size_t w = 0;
    for (size_t r = 0; r < n; ++r)
        if (!drop[r]) {
            if (w != r) members[w] = std::move(members[r]);
            ++w;
        }
    members.erase(members.begin() + std::ptrdiff_t(w), members.end());
}

}  // namespace

// Repeated keys are rare: they are looked for with a table the reader keeps between
// objects, and only an object that has one is sorted.
void JsonReader::removeDuplicateKeys(std::vector<std::pair<QString, JsonValue>>& members) {
    const size_t n = members.size();
    if (n < 2) return;
    bool repeated = false;
    // Eight keys need at most 28 comparisons, so small objects do without hashing.
    if (n <= 8) {
        for (size_t i = 1; i < n && !repeated; ++i)
            for (size_t j = 0; j < i; ++j)
                if (members[i].first == members[j].first) {
                    repeated = true;
                    break;
                }
    } else {
        // A power of two lets the probe wrap with a mask, and twice the member count keeps at
        // least half the slots free, so each probe comes to an end. Nine members give 32 slots.
        size_t size = 16;
        while (size < 2 * n) size *= 2;
        m_keySlots.assign(size, 0);
        for (size_t i = 0; i < n && !repeated; ++i) {
            for (size_t slot = qHash(members[i].first) & (size - 1);; slot = (slot + 1) & (size - 1)) {
                const uint32_t taken = m_keySlots[slot];
                if (!taken) {
                    // Stores the index plus one, as 0 marks a free slot.
                    m_keySlots[slot] = uint32_t(i + 1);
                    break;
                }
                // Equal keys start probing at the same slot and entries are not removed during the
                // search, so an earlier equal key is met before a free slot.
                if (members[taken - 1].first == members[i].first) {
                    repeated = true;
                    break;
                }
            }
        }
    }
    if (repeated) mergeDuplicateKeys(members);
}

JsonValue JsonReader::parseObject(int depth) {
    checkDepth(depth);
    ++m_p;
    JsonValue obj = JsonValue::object();
    skipSpace();
    if (m_p < m_end && *m_p == '}') {
        ++m_p;
        return obj;
    }
    while (m_memberScratch.size() <= size_t(depth)) m_memberScratch.emplace_back();
    auto& members = m_memberScratch[size_t(depth)];
    members.clear();
    for (;;) {
        skipSpace();
        if (m_p >= m_end || *m_p != '"') unexpected("a string key");
        QString key = readKey();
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
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            break;
        }
        unexpected("',' or '}'");
    }
    // Runs on the scratch list, so that only surviving members are moved into the object.
    removeDuplicateKeys(members);
    obj.members().assign(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
    members.clear();
    return obj;
}

JsonValue parse(const QByteArray& utf8, int maxDepth, int64_t maxValues) {
    JsonReader reader(utf8, maxDepth, maxValues);
    reader.beginDocument();
    JsonValue v = reader.readValue();
    // readValue stops right after the value, so this call is what refuses input such as "1 2".
    reader.endDocument();
    return v;
}

}  // namespace qm::json
