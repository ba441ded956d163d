#pragma once
// The scripted host whose editor behaves like one: a selection set through accessibility
// selects that text, selected text set through accessibility replaces the selection, and the
// paste key puts the pasteboard's plain text over the selection. Each can be switched off.
#include "FakeHost.h"

#include <memory>

namespace qm::test {

class LiveEditorAccessibility final : public Accessibility {
public:
    LiveEditorAccessibility(MemoryAccessibility& tree, std::function<MemoryAccessibility::NodeId()> editor)
        : m_tree(tree), m_editor(std::move(editor)) {}
    bool followsSelectionWrites = true;
    bool followsTextWrites = true;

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
    bool setAttribute(const AxElement& e, const QString& name, const AxValue& v) override;
    bool performAction(const AxElement& e, const QString& action) override { return m_tree.performAction(e, action); }

    // The editor's text and selection, as the host holds them.
    QString text() const;
    DocumentTextRange selection() const;
    void select(DocumentTextRange range);
    void replaceSelection(const QString& replacement);

private:
    MemoryAccessibility& m_tree;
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
