#pragma once
// A pull reader over UTF-8 JSON with the strict rules of json::parse (which is built on
// it): the caller walks objects and arrays itself and takes each value as a tree, as
// text appended to its own buffer, or skips it. For large documents whose shape the
// caller knows, so that nothing is built that is not kept. Errors are parse()'s:
// JsonDecodeError "invalid JSON at byte N: ...".
#include "Json.h"

#include <QByteArrayView>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace qm::json {

class JsonReader {
public:
    // The bytes must outlive the reader. maxDepth bounds nesting and maxValues the values
    // built or skipped by readValue/skipValue, all calls together, as in parse().
    explicit JsonReader(QByteArrayView utf8, int maxDepth = 512, int64_t maxValues = limits::kJsonValues);

    // At the start: skips a UTF-8 byte order mark and white space.
    void beginDocument();
    // After the last value: only white space may follow.
    void endDocument();

    // Type of the value at the cursor; throws when no value starts there.
    JsonType peek();

    // Objects: beginObject(), then nextMember() before each member's value until it
    // answers false (the closing brace has then been read).
    void beginObject();
    bool nextMember(QString& key);
    // The same, for keys that are plain ASCII without escapes (numbers, identifiers):
    // `key` views the input. Answers the member's presence; `plain` is false (and `key`
    // empty) when the key needs decoding.
    bool nextMemberPlain(QByteArrayView& key, bool& plain);

    // Arrays: beginArray(), then nextElement() before each element until false.
    void beginArray();
    bool nextElement();

    // The string at the cursor decoded onto the end of `out`; returns the UTF-16 units added.
    qsizetype appendString(QString& out);
    QString readString();
    // The value at the cursor as a tree, or checked and passed over.
    JsonValue readValue();
    void skipValue();

    qsizetype offset() const { return m_p - m_begin; }

private:
    struct Container {
        bool object;
        bool first;
    };

    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void failAt(const char* at, const QString& what) const;
    [[noreturn]] void unexpected(const char* expected) const;
    QString describeHere() const;
    void skipSpace();
    void checkDepth(qsizetype depth) const;
    bool nextIn(bool object);
    void readKeySeparator();

    JsonValue parseValue(int depth);
    void skipParsed(int depth);
    JsonValue parseArray(int depth);
    JsonValue parseObject(int depth);
    JsonValue parseNumber();
    void literal(const char* word);
    int hex4(const char* at) const;
    // Decodes the string body after the opening quote onto `out` at `size`; returns the new size.
    qsizetype decodeString(QString& out, qsizetype size);
    qsizetype escape(char16_t* out);
    void removeDuplicateKeys(std::vector<std::pair<QString, JsonValue>>& members);
    QString readKey();

    struct KeyCache {
        static constexpr size_t kSlots = 256;
        static constexpr size_t kMaxLength = 16;
        struct Slot {
            size_t length = size_t(-1);
            char bytes[kMaxLength];
            QString key;
        };
        Slot entries[kSlots];
    };

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    int m_maxDepth;
    int64_t m_values = 0;
    int64_t m_maxValues;
    std::vector<Container> m_stack;    // containers opened with beginObject / beginArray
    QString m_scratch;                 // decoded text of tree strings and keys
    std::vector<uint32_t> m_keySlots;  // open addressing over an object's keys (index + 1)
    std::unique_ptr<KeyCache> m_keys;  // made at the first key
    // Members and elements gathered per nesting level, then moved into a container of the
    // exact size: one allocation per object or array instead of one per doubling.
    std::deque<JsonValue::Members> m_memberScratch;
    std::deque<JsonValue::Items> m_itemScratch;
};

}  // namespace qm::json
