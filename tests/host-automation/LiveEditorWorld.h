#pragma once
// The scripted host whose editor behaves like one: a selection set through accessibility
// selects that text, selected text set through accessibility replaces the selection, and the
// paste key puts the pasteboard's plain text over the selection. Each can be switched off.
#include "FakeHost.h"

#include <memory>

namespace qm::test {

// The host's tree as it answers; a write the tree took is handed to `written`, where a
// scripted editor does what the write asks.
class ForwardingAccessibility : public Accessibility {
public:
    using Written = std::function<void(const AxElement&, const QString&, const AxValue&)>;
    ForwardingAccessibility(MemoryAccessibility& tree, Written written) : m_tree(tree), m_written(std::move(written)) {}

    bool isProcessTrusted(bool prompt) override { return m_tree.isProcessTrusted(prompt); }
    AxElement applicationElement(int64_t pid) override { return m_tree.applicationElement(pid); }
    bool isSameElement(const AxElement& a, const AxElement& b) override { return m_tree.isSameElement(a, b); }
    std::optional<AxValue> attribute(const AxElement& e, const QString& name) override { return m_tree.attribute(e, name); }
    std::optional<AxValue> parameterizedAttribute(const AxElement& e, const QString& name, const AxValue& p) override {
        return m_tree.parameterizedAttribute(e, name, p);
    }
    std::optional<bool> isAttributeSettable(const AxElement& e, const QString& name) override {
        return m_tree.isAttributeSettable(e, name);
    }
    bool setAttribute(const AxElement& e, const QString& name, const AxValue& v) override {
        if (!m_tree.setAttribute(e, name, v)) return false;
        if (m_written) m_written(e, name, v);
        return true;
    }
    bool performAction(const AxElement& e, const QString& action) override { return m_tree.performAction(e, action); }

protected:
    MemoryAccessibility& m_tree;

private:
    Written m_written;
};

// An automation over the scripted host whose reads run inline.
std::unique_ptr<ScrivelAutomation> inlineAutomation(FakeHost& host, Accessibility& accessibility);

class LiveEditorAccessibility final : public ForwardingAccessibility {
public:
    LiveEditorAccessibility(MemoryAccessibility& tree, std::function<MemoryAccessibility::NodeId()> editor)
        : ForwardingAccessibility(tree, [this](const AxElement& e, const QString& name, const AxValue& v) { written(e, name, v); }),
          m_editor(std::move(editor)) {}
    bool followsSelectionWrites = true;
    bool followsTextWrites = true;

    // The editor's text and selection, as the host holds them.
    QString text() const;
    DocumentTextRange selection() const;
    void select(DocumentTextRange range);
    void replaceSelection(const QString& replacement);

private:
    void written(const AxElement& e, const QString& name, const AxValue& v);
    std::function<MemoryAccessibility::NodeId()> m_editor;
};

struct LiveEditorWorld {
    FakeHost host;
    LiveEditorAccessibility editor{host.ax, [this] { return host.current.focus; }};
    bool hostPastes = true;
    std::unique_ptr<ScrivelAutomation> automationPtr;

    // One document with the text, the selection from location over length.
    LiveEditorWorld(const QString& text, int64_t location, int64_t length);
    ScrivelAutomation& automation();
    QString userClipboard() const { return QStringLiteral("사용자가 복사한 글"); }
};

}  // namespace qm::test
