/*
 * Walks a parsed tree through light cursors that check types and, on failure, throw an error
 * naming the key path. A node points at its value and links to its ancestors through shared
 * Segment records, so a child stays usable after the node it came from is gone, though not after
 * the tree is. Lookups and child lists go through asParent(), which makes the one record that a
 * node's children share, and child(). The path becomes text in path(), which fail() calls when an
 * accessor rejects a value.
 */
#include "Json.h"
#include "JsonNumber.h"

#include <cmath>
#include <limits>

namespace qm::json {

// One step of a key path, shared by all children of a node so that walking a tree
// allocates one segment per visited container, not one path string per node.
struct JsonNode::Segment {
    // Owning link that keeps the ancestors' records alive; key below only borrows the string
    // stored in the tree.
    std::shared_ptr<const Segment> parent;
    const QString* key = nullptr;
    qsizetype index = -1;
    // Set for a root node; records further down leave it empty.
    QString rootPath;
};

namespace {

// A root has neither key nor index and adds nothing here.
void appendStep(QString& path, const QString* key, qsizetype index) {
    if (key) {
        if (!path.isEmpty()) path += QLatin1Char('.');
        path += *key;
    } else if (index >= 0) {
        path += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    }
}

// Climbs from the parent to the root, then adds the steps in reverse. For units[0].kind the chain
// holds index 0, units and the root; read backwards it gives an empty path, units, then units[0],
// and the node's own key adds .kind.
QString render(const JsonNode::Segment* parent, const QString* key, qsizetype index, const QString& rootPath) {
    std::vector<const JsonNode::Segment*> chain;
    for (const auto* s = parent; s; s = s->parent.get()) chain.push_back(s);
    QString path;
    if (!chain.empty()) {
        // The record collected last is the root's, which carries the path the caller gave.
        path = chain.back()->rootPath;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) appendStep(path, (*it)->key, (*it)->index);
    } else {
        path = rootPath;
    }
    appendStep(path, key, index);
    return path;
}

}  // namespace

JsonNode::JsonNode(const JsonValue& v, QString path) : m_v(&v), m_rootPath(std::move(path)) {}

JsonNode::JsonNode(const JsonValue& v, std::shared_ptr<const Segment> parent, const QString* key, qsizetype index)
    : m_v(&v), m_parent(std::move(parent)), m_key(key), m_index(index) {}

// The reference points into this node's cache, so it must not outlive the node.
const QString& JsonNode::path() const {
    if (!m_path) m_path = render(m_parent.get(), m_key, m_index, m_rootPath);
    return *m_path;
}

// The record copies this node's position and not its address. Copies of the node made after the
// first call reuse it.
std::shared_ptr<const JsonNode::Segment> JsonNode::asParent() const {
    if (!m_self) m_self = std::make_shared<const Segment>(Segment{m_parent, m_key, m_index, m_rootPath});
    return m_self;
}

JsonNode JsonNode::child(const JsonValue& v, const std::shared_ptr<const Segment>& self, const QString* key,
                         qsizetype index) const {
    return JsonNode(v, self, key, index);
}

void JsonNode::fail(const QString& message) const {
    throw JsonDecodeError(path(), message);
}

void JsonNode::expect(JsonType t) const {
    if (m_v->type() != t)
        fail(QStringLiteral("expected %1 but found %2").arg(typeName(t), typeName(m_v->type())));
}

JsonNode JsonNode::operator[](const QString& key) const {
    expect(JsonType::Object);
    const auto& members = m_v->members();
    // Searches here and not through find(), because the child needs the address of the key stored
    // in the tree; the caller's key may be a temporary. A null member is returned as a node and
    // fails only when read as another type.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return child(it->second, asParent(), &it->first, -1);
    // The error names the key that was asked for: a missing kind under units[0] is reported at
    // units[0].kind.
    QString p = path();
    appendStep(p, &key, -1);
    throw JsonDecodeError(p, QStringLiteral("missing key"));
}

std::optional<JsonNode> JsonNode::optional(const QString& key) const {
    expect(JsonType::Object);
    const auto& members = m_v->members();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == key) {
            // The last duplicate decides: with a=1, a=null the key counts as absent and the
            // earlier 1 is not considered.
            if (it->second.isNull()) return std::nullopt;
            return child(it->second, asParent(), &it->first, -1);
        }
    }
    return std::nullopt;
}

bool JsonNode::contains(const QString& key) const {
    expect(JsonType::Object);
    return m_v->find(key) != nullptr;
}

std::vector<JsonNode> JsonNode::elements() const {
    expect(JsonType::Array);
    const auto& items = m_v->items();
    std::vector<JsonNode> out;
    out.reserve(items.size());
    // Returns before asParent(), so an empty array allocates no path record.
    if (items.empty()) return out;
    const auto self = asParent();
    for (size_t i = 0; i < items.size(); ++i) out.push_back(child(items[i], self, nullptr, qsizetype(i)));
    return out;
}

std::vector<std::pair<QString, JsonNode>> JsonNode::members() const {
    expect(JsonType::Object);
    const auto& members = m_v->members();
    std::vector<std::pair<QString, JsonNode>> out;
    out.reserve(members.size());
    if (members.empty()) return out;
    const auto self = asParent();
    // k refers to the key inside the tree, so its address stays valid as long as the tree does.
    // Binding by value would leave the child with a dangling pointer after each step.
    for (const auto& [k, v] : members) out.emplace_back(k, child(v, self, &k, -1));
    return out;
}

QStringList JsonNode::keys() const {
    expect(JsonType::Object);
    QStringList out;
    out.reserve(qsizetype(m_v->members().size()));
    for (const auto& m : m_v->members()) out.append(m.first);
    return out;
}

size_t JsonNode::size() const {
    if (m_v->type() == JsonType::Array) return m_v->items().size();
    if (m_v->type() == JsonType::Object) return m_v->members().size();
    fail(QStringLiteral("expected array or object but found %1").arg(typeName(m_v->type())));
}

QString JsonNode::toString() const {
    expect(JsonType::String);
    return m_v->toString();
}

bool JsonNode::toBool() const {
    expect(JsonType::Bool);
    return m_v->toBool();
}

double JsonNode::toDouble() const {
    expect(JsonType::Number);
    const double d = m_v->toDouble();
    // 1e999 is a valid JSON number but becomes infinity as a double. One that is too small, such
    // as 1e-999, becomes 0 and is accepted.
    if (!std::isfinite(d))
        fail(QStringLiteral("number %1 is out of range").arg(QString::fromLatin1(m_v->numberLiteral())));
    return d;
}

// Works on the literal, so no digits are lost through a double: 9007199254740993 comes back
// exactly. 5.0 and 5e0 count as whole.
int64_t JsonNode::toInt(int64_t min, int64_t max) const {
    expect(JsonType::Number);
    int64_t v = 0;
    const auto whole = detail::wholeValue(m_v->numberLiteral(), v);
    const QString literal = whole == detail::Whole::Yes ? QString() : QString::fromLatin1(m_v->numberLiteral());
    if (whole == detail::Whole::NotWhole)
        fail(QStringLiteral("expected a whole number but found %1").arg(literal));
    // After OutOfRange v is still 0, which may lie within the bounds, so the result is tested as
    // well. With bounds 0 and 255, 256 fails here, while 2.5 has already failed as not whole.
    if (whole == detail::Whole::OutOfRange || v < min || v > max)
        fail(QStringLiteral("number %1 is out of range %2...%3")
                 .arg(QString::fromLatin1(m_v->numberLiteral()))
                 .arg(min)
                 .arg(max));
    return v;
}

int64_t JsonNode::toInt64() const {
    return toInt(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

int JsonNode::toInt() const {
    // The bounds make this narrowing lossless.
    return int(toInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace qm::json
