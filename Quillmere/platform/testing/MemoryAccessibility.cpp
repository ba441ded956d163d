/*
 * Keeps an accessibility tree in memory, with nodes held in one array and addressed by index.
 * Tests build it and script its failures through node ids, while the code under test reaches the
 * same nodes through AxElement handles that carry the tree's address and the index. Reads, writes,
 * actions and prompts are logged as they happen and can be fetched afterwards. One mutex guards
 * nodes and logs, and the getters return copies, so a test can inspect them while another thread
 * uses the tree.
 */
#include "platform/testing/MemoryAccessibility.h"
#include <stdexcept>

namespace qm {

namespace {
struct MemoryHandle : AxElement::Handle {
    MemoryHandle(const void* owner, int id) : owner(owner), id(id) {}
    // Tree address in hexadecimal, a slash and the index, so equal indexes in two trees still give
    // different identities.
    QByteArray identity() const override {
        return QByteArray::number(quintptr(owner), 16) + '/' + QByteArray::number(id);
    }
    const void* owner;
    int id;
};
}  // namespace

// For the test's own calls, where a bad id is a mistake and throws; nodeLocked answers null
// instead. The caller holds the mutex, and the reference must not outlive it, since add() may move
// the nodes.
MemoryAccessibility::Node& MemoryAccessibility::at(NodeId id) {
    if (id < 0 || id >= int(m_nodes.size())) throw std::out_of_range("no such element in the memory tree");
    return m_nodes[size_t(id)];
}

MemoryAccessibility::NodeId MemoryAccessibility::add(const QString& role, std::optional<NodeId> parent) {
    NodeId id;
    {
        std::lock_guard lock(m_mutex);
        // Nodes are only ever appended here, so the old size becomes the new index.
        id = NodeId(m_nodes.size());
        m_nodes.emplace_back();
        // An empty role leaves the attribute absent rather than storing an empty string.
        if (!role.isEmpty()) m_nodes.back().attributes[ax::attr::Role] = AxValue::string(role);
    }
    if (parent) {
        AxElement self = element(id);
        AxElement up = element(*parent);
        std::lock_guard lock(m_mutex);
        // Links both ways: the child gets its parent, and the parent's list, created on first use,
        // gets the child at its end.
        at(id).attributes[ax::attr::Parent] = AxValue::element(up);
        auto& attrs = at(*parent).attributes;
        auto it = attrs.find(ax::attr::Children);
        std::vector<AxValue> items = it != attrs.end() ? it->second.items() : std::vector<AxValue>{};
        items.push_back(AxValue::element(self));
        attrs[ax::attr::Children] = AxValue::list(std::move(items));
    }
    return id;
}

// Does not check the id; a handle to a node that does not exist simply finds nothing when it is
// used.
AxElement MemoryAccessibility::element(NodeId id) const {
    return AxElement(std::make_shared<MemoryHandle>(this, id));
}

std::optional<MemoryAccessibility::NodeId> MemoryAccessibility::idOf(const AxElement& element) const {
    const auto* h = element.handleAs<MemoryHandle>();
    // Elements of another tree or of another kind of handle have no id here.
    if (!h || h->owner != this) return std::nullopt;
    std::lock_guard lock(m_mutex);
    if (h->id < 0 || h->id >= int(m_nodes.size())) return std::nullopt;
    return h->id;
}

// Test set-up: works whether or not the attribute is settable and is not logged in writes(),
// unlike setAttribute.
void MemoryAccessibility::set(NodeId id, const QString& name, AxValue value) {
    std::lock_guard lock(m_mutex);
    at(id).attributes[name] = std::move(value);
}

void MemoryAccessibility::remove(NodeId id, const QString& name) {
    std::lock_guard lock(m_mutex);
    at(id).attributes.erase(name);
}

void MemoryAccessibility::setChildren(NodeId id, const std::vector<NodeId>& children) {
    std::vector<AxElement> elements;
    // Replaces the whole list but leaves the Parent attribute of the children as it was.
    for (NodeId c : children) elements.push_back(element(c));
    set(id, ax::attr::Children, AxValue::elements(elements));
}

// From now on attribute() answers nothing for this name even if a value is stored; the attempts
// are still counted.
void MemoryAccessibility::failReads(NodeId id, const QString& name) {
    std::lock_guard lock(m_mutex);
    at(id).failing.insert(name);
}

void MemoryAccessibility::setSettable(NodeId id, const QString& name, bool settable) {
    std::lock_guard lock(m_mutex);
    if (settable)
        at(id).settable.insert(name);
    else
        at(id).settable.erase(name);
}

void MemoryAccessibility::failSettableQuery(NodeId id, const QString& name) {
    std::lock_guard lock(m_mutex);
    at(id).failingSettable.insert(name);
}

void MemoryAccessibility::setParameterized(NodeId id, const QString& name, ParameterHandler handler) {
    std::lock_guard lock(m_mutex);
    at(id).parameterized[name] = std::move(handler);
}

void MemoryAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(m_mutex);
    m_trusted = trusted;
}

void MemoryAccessibility::setApplication(int64_t pid, NodeId id) {
    std::lock_guard lock(m_mutex);
    m_applications[pid] = id;
}

void MemoryAccessibility::refuseAction(NodeId id, const QString& action) {
    std::lock_guard lock(m_mutex);
    at(id).refusedActions.insert(action);
}

int MemoryAccessibility::readCount(NodeId id, const QString& name) const {
    std::lock_guard lock(m_mutex);
    // Counts attempts, including failed reads and reads of absent attributes; a name never asked
    // for gives 0.
    const auto& reads = m_nodes.at(size_t(id)).reads;
    auto it = reads.find(name);
    return it == reads.end() ? 0 : it->second;
}

int MemoryAccessibility::totalReads() const {
    std::lock_guard lock(m_mutex);
    return m_totalReads;
}

std::vector<MemoryAccessibility::ParameterizedCall> MemoryAccessibility::parameterizedCalls() const {
    std::lock_guard lock(m_mutex);
    return m_parameterizedCalls;
}

std::vector<MemoryAccessibility::Write> MemoryAccessibility::writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::vector<MemoryAccessibility::Action> MemoryAccessibility::actions() const {
    std::lock_guard lock(m_mutex);
    return m_actions;
}

int MemoryAccessibility::trustPrompts() const {
    std::lock_guard lock(m_mutex);
    return m_trustPrompts;
}

// The pointer holds only while the caller keeps the mutex, because a later add() may move the
// nodes.
MemoryAccessibility::Node* MemoryAccessibility::nodeLocked(const AxElement& element) {
    const auto* h = element.handleAs<MemoryHandle>();
    if (!h || h->owner != this || h->id < 0 || h->id >= int(m_nodes.size())) return nullptr;
    return &m_nodes[size_t(h->id)];
}

bool MemoryAccessibility::isProcessTrusted(bool prompt) {
    std::lock_guard lock(m_mutex);
    if (prompt) ++m_trustPrompts;
    return m_trusted;
}

AxElement MemoryAccessibility::applicationElement(int64_t pid) {
    NodeId id;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_applications.find(pid);
        // A pid without a registered application gives an empty element.
        if (it == m_applications.end()) return {};
        id = it->second;
    }
    return element(id);
}

bool MemoryAccessibility::isSameElement(const AxElement& a, const AxElement& b) {
    const auto* ha = a.handleAs<MemoryHandle>();
    const auto* hb = b.handleAs<MemoryHandle>();
    // Compares tree and index, not handle objects, because element() makes a new handle at each
    // call. An element without such a handle equals nothing, itself included.
    return ha && hb && ha->owner == hb->owner && ha->id == hb->id;
}

std::optional<AxValue> MemoryAccessibility::attribute(const AxElement& element, const QString& name) {
    std::lock_guard lock(m_mutex);
    // Counted before the element is resolved, so the total includes reads of foreign elements,
    // which no node's own count shows.
    ++m_totalReads;
    Node* n = nodeLocked(element);
    if (!n) return std::nullopt;
    ++n->reads[name];
    if (n->failing.count(name)) return std::nullopt;
    auto it = n->attributes.find(name);
    if (it == n->attributes.end()) return std::nullopt;
    return it->second;
}

std::optional<AxValue> MemoryAccessibility::parameterizedAttribute(const AxElement& element, const QString& name,
                                                                   const AxValue& parameter) {
    ParameterHandler handler;
    {
        std::lock_guard lock(m_mutex);
        Node* n = nodeLocked(element);
        if (!n) return std::nullopt;
        // Logged before the handler is looked up, so calls for unsupported names appear as well.
        // Subtracting the start of the array turns the pointer back into the node's id.
        m_parameterizedCalls.push_back({NodeId(n - m_nodes.data()), name, parameter});
        auto it = n->parameterized.find(name);
        if (it == n->parameterized.end()) return std::nullopt;
        handler = it->second;
    }
    // Runs on a copy with the mutex released, so a handler may itself read or change the tree.
    return handler(parameter);
}

std::optional<bool> MemoryAccessibility::isAttributeSettable(const AxElement& element, const QString& name) {
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(element);
    // No answer means the query failed; an attribute never marked settable answers false.
    if (!n || n->failingSettable.count(name)) return std::nullopt;
    return n->settable.count(name) > 0;
}

bool MemoryAccessibility::setAttribute(const AxElement& element, const QString& name, const AxValue& value) {
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(element);
    // Only attributes marked settable accept a write, and a refused one is not logged. The
    // attribute need not exist yet.
    if (!n || !n->settable.count(name)) return false;
    n->attributes[name] = value;
    m_writes.push_back({NodeId(n - m_nodes.data()), name, value});
    return true;
}

bool MemoryAccessibility::performAction(const AxElement& element, const QString& action) {
    std::lock_guard lock(m_mutex);
    Node* n = nodeLocked(element);
    // Accepts any action name the test has not refused for this node; refused ones leave no entry
    // in actions().
    if (!n || n->refusedActions.count(action)) return false;
    m_actions.push_back({NodeId(n - m_nodes.data()), action});
    return true;
}

}  // namespace qm
