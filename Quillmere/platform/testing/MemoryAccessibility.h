#pragma once
// In-memory element tree behind the Accessibility interface, for tests. Elements carry
// plain attribute values; a test can make a read fail (as a time-out would), answer a
// parameterised read, mark attributes settable, and read back what was asked and done.
#include "platform/Accessibility.h"
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace qm {

class MemoryAccessibility : public Accessibility {
public:
    using NodeId = int;
    using ParameterHandler = std::function<std::optional<AxValue>(const AxValue& parameter)>;

    struct ParameterizedCall {
        NodeId node;
        QString name;
        AxValue parameter;
    };
    struct Write {
        NodeId node;
        QString name;
        AxValue value;
    };
    struct Action {
        NodeId node;
        QString name;
    };

    // --- building the tree ---
    // A new element with "AXRole" set (when role is not empty); with a parent, its
    // "AXParent" is set and it is appended to the parent's "AXChildren".
    NodeId add(const QString& role, std::optional<NodeId> parent = std::nullopt);
    AxElement element(NodeId id) const;
    std::optional<NodeId> idOf(const AxElement& element) const;

    void set(NodeId id, const QString& name, AxValue value);
    void remove(NodeId id, const QString& name);
    // Replaces "AXChildren" with exactly these elements (parents are left alone).
    void setChildren(NodeId id, const std::vector<NodeId>& children);
    // Reads of this attribute fail although a value may be stored (a time-out).
    void failReads(NodeId id, const QString& name);
    // Attributes are not settable unless marked; failSettableQuery makes the query fail.
    void setSettable(NodeId id, const QString& name, bool settable = true);
    void failSettableQuery(NodeId id, const QString& name);
    void setParameterized(NodeId id, const QString& name, ParameterHandler handler);
    void setTrusted(bool trusted);
    void setApplication(int64_t pid, NodeId id);
    // Actions succeed on every element unless refused here.
    void refuseAction(NodeId id, const QString& action);

    // --- reading back ---
    int readCount(NodeId id, const QString& name) const;
    int totalReads() const;
    std::vector<ParameterizedCall> parameterizedCalls() const;
    std::vector<Write> writes() const;
    std::vector<Action> actions() const;
    int trustPrompts() const;

    // --- Accessibility ---
    bool isProcessTrusted(bool prompt) override;
    AxElement applicationElement(int64_t pid) override;
    bool isSameElement(const AxElement& a, const AxElement& b) override;
    std::optional<AxValue> attribute(const AxElement& element, const QString& name) override;
    std::optional<AxValue> parameterizedAttribute(const AxElement& element, const QString& name,
                                                  const AxValue& parameter) override;
    std::optional<bool> isAttributeSettable(const AxElement& element, const QString& name) override;
    bool setAttribute(const AxElement& element, const QString& name, const AxValue& value) override;
    bool performAction(const AxElement& element, const QString& action) override;

private:
    struct Node {
        std::map<QString, AxValue> attributes;
        std::set<QString> failing;
        std::set<QString> settable;
        std::set<QString> failingSettable;
        std::set<QString> refusedActions;
        std::map<QString, ParameterHandler> parameterized;
        std::map<QString, int> reads;
    };
    Node* nodeLocked(const AxElement& element);
    Node& at(NodeId id);

    mutable std::mutex m_mutex;
    std::vector<Node> m_nodes;
    std::map<int64_t, NodeId> m_applications;
    bool m_trusted = true;
    int m_trustPrompts = 0;
    int m_totalReads = 0;
    std::vector<ParameterizedCall> m_parameterizedCalls;
    std::vector<Write> m_writes;
    std::vector<Action> m_actions;
};

}  // namespace qm
