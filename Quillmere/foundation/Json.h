#pragma once
// Strict JSON reading with key paths in errors, and a deterministic writer.
//
// Reading: parse once into a JsonValue tree (numbers keep their source text so
// whole-number and range checks are exact), then walk it with JsonNode, whose
// accessors throw JsonDecodeError carrying the key path ("units[0].blocks[1].kind").
// Unknown keys are ignored; a missing key or wrong type fails; a boolean is not a
// number; null for an optional key counts as absent.
#include "InputLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qm::json {

class JsonDecodeError : public std::runtime_error {
public:
    JsonDecodeError(QString path, QString message);
    const QString& path() const { return m_path; }
    const QString& message() const { return m_message; }
    // "path: message", or only the message at the root.
    QString describe() const;
private:
    QString m_path;
    QString m_message;
};

// More values than the reader builds as a tree (limits::kJsonValues unless the caller says).
class JsonTooManyValuesError : public JsonDecodeError {
public:
    JsonTooManyValuesError(int64_t limit, int64_t offset);
    int64_t limit() const { return m_limit; }
private:
    int64_t m_limit;
};

enum class JsonType : uint8_t { Null,
                                Bool,
                                Number,
                                String,
                                Array,
                                Object };

class JsonValue {
public:
    using Items = std::vector<JsonValue>;
    using Members = std::vector<std::pair<QString, JsonValue>>;

    JsonValue() noexcept {}  // null
    JsonValue(const JsonValue& o);
    JsonValue(JsonValue&& o) noexcept;
    JsonValue& operator=(const JsonValue& o);
    JsonValue& operator=(JsonValue&& o) noexcept;
    ~JsonValue() { destroy(); }

    static JsonValue boolean(bool b);
    // Written as an integer when whole and within int64, else in the shortest form that
    // reads back to the same double. Throws std::invalid_argument for NaN or infinity.
    static JsonValue number(double d);
    static JsonValue integer(int64_t i);
    // A JSON number literal, written back as-is. Throws std::invalid_argument unless
    // it is a valid RFC 8259 number.
    static JsonValue numberText(QByteArray literal);
    static JsonValue string(QString s);
    static JsonValue array(Items items = {});
    static JsonValue object(std::map<QString, JsonValue> members = {});

    JsonType type() const { return m_type; }
    bool isNull() const { return m_type == JsonType::Null; }
    bool toBool() const { return m_bool; }
    // Each accessor answers an empty value for a value of another type.
    const QByteArray& numberLiteral() const { return m_type == JsonType::Number ? m_text : noText(); }
    double toDouble() const;  // nearest double; +-inf when the literal overflows
    const QString& toString() const { return m_type == JsonType::String ? m_string : noString(); }
    const Items& items() const { return m_type == JsonType::Array ? m_items : noItems(); }
    Items& items() { return m_type == JsonType::Array ? m_items : scratchItems(); }
    // Members keep source order for reading; the writer sorts keys itself.
    const Members& members() const { return m_type == JsonType::Object ? m_members : noMembers(); }
    Members& members() { return m_type == JsonType::Object ? m_members : scratchMembers(); }
    const JsonValue* find(const QString& key) const;  // last duplicate wins
    void insert(const QString& key, JsonValue v);     // replaces an existing key; null becomes an object

    bool operator==(const JsonValue& o) const;
private:
    // One payload per value, chosen by the type: a parsed document holds millions of these.
    void destroy() noexcept;
    void take(JsonValue&& o) noexcept;  // into a destroyed (or never made) payload
    void copy(const JsonValue& o);
    void become(JsonType t) noexcept;  // an empty payload of that type
    static const QByteArray& noText();
    static const QString& noString();
    static const Items& noItems();
    static const Members& noMembers();
    // A container of the asked-for type that belongs to no value (an empty view for reading).
    static Items& scratchItems();
    static Members& scratchMembers();

    JsonType m_type = JsonType::Null;
    bool m_bool = false;
    union {
        QByteArray m_text;  // Number: the literal
        QString m_string;   // String
        Items m_items;      // Array
        Members m_members;  // Object
    };
};

// Parses UTF-8 JSON (RFC 8259). Throws JsonDecodeError with the byte offset in the
// message on malformed input: comments, trailing commas, leading zeros, NaN/Infinity,
// raw control characters, invalid UTF-8, unpaired \u surrogates or trailing content.
// A leading UTF-8 byte order mark is ignored. maxDepth bounds nesting of arrays and
// objects. Objects come back with unique keys: for a repeated key the last value wins.
// maxValues bounds the values built (JsonTooManyValuesError past it).
JsonValue parse(const QByteArray& utf8, int maxDepth = 512, int64_t maxValues = limits::kJsonValues);

// A position in a parsed tree with its key path; all accessors throw JsonDecodeError.
// Path grammar: the root is empty (or the path given), an object key appends ".key"
// (no dot at the root) and an array index appends "[i]". Paths are only rendered when
// asked for or when an accessor fails, so walking a large tree stays cheap. A node
// refers into the tree it came from: keep the tree alive while using the node. Nodes
// cache internally; copy a node rather than share one object between threads.
class JsonNode {
public:
    JsonNode(const JsonValue& v, QString path = {});
    const JsonValue& value() const { return *m_v; }
    const QString& path() const;
    JsonType type() const { return m_v->type(); }
    bool isNull() const { return m_v->isNull(); }

    JsonNode operator[](const QString& key) const;               // required key of an object
    std::optional<JsonNode> optional(const QString& key) const;  // absent or null -> nullopt
    bool contains(const QString& key) const;                     // present (null counts)
    std::vector<JsonNode> elements() const;                      // requires an array
    std::vector<std::pair<QString, JsonNode>> members() const;   // requires an object
    QStringList keys() const;                                    // requires an object
    size_t size() const;                                         // array or object size

    QString toString() const;
    bool toBool() const;
    double toDouble() const;                        // any finite number
    int64_t toInt64() const;                        // whole number within int64
    int toInt() const;                              // whole number within int32
    int64_t toInt(int64_t min, int64_t max) const;  // whole number within [min, max]

    [[noreturn]] void fail(const QString& message) const;
    // Throws "expected <what> but found <type>" unless the node has the given type.
    void expect(JsonType t) const;

    struct Segment;
private:
    JsonNode(const JsonValue& v, std::shared_ptr<const Segment> parent, const QString* key, qsizetype index);
    std::shared_ptr<const Segment> asParent() const;
    JsonNode child(const JsonValue& v, const std::shared_ptr<const Segment>& self, const QString* key,
                   qsizetype index) const;

    const JsonValue* m_v;
    std::shared_ptr<const Segment> m_parent;        // null at the root
    const QString* m_key = nullptr;                 // key in the parent object (points into the tree)
    qsizetype m_index = -1;                         // index in the parent array
    QString m_rootPath;                             // path given for a root node
    mutable std::optional<QString> m_path;          // rendered on demand
    mutable std::shared_ptr<const Segment> m_self;  // shared by this node's children
};

// Name of a type as used in error messages ("number", "object", ...).
QString typeName(JsonType t);

struct WriteOptions {
    bool sortKeys = true;
    bool escapeSlash = false;  // write "/" as "\/"
    bool indented = false;
    int indent = 2;
    // Used when indented; compact output always writes ":". Foundation's prettyPrinted
    // style is " : ".
    QString colonSpacing = QStringLiteral(": ");
};

// Deterministic UTF-8 output; non-ASCII is written unescaped, control characters as
// \n \t \r \b \f or \u00xx, an unpaired surrogate as U+FFFD. Empty containers are
// written "[]" and "{}" in both forms; indented output has no trailing newline.
QByteArray write(const JsonValue& v, const WriteOptions& options = {});

}  // namespace qm::json
