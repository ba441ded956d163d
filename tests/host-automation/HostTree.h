#pragma once
// Small builders for host-like element trees over the in-memory accessibility double.
#include "host-automation/NativeScrivelAXElementAccess.h"
#include "platform/testing/MemoryAccessibility.h"

namespace qm::test {

struct HostTree {
    using Id = MemoryAccessibility::NodeId;
    MemoryAccessibility ax;
    NativeScrivelAXElementAccess access{ax};

    Id add(const QString& role, std::optional<Id> parent = std::nullopt, bool enabled = true) {
        Id id = ax.add(role, parent);
        if (enabled) ax.set(id, ax::attr::Enabled, AxValue::boolean(true));
        return id;
    }
    Id window(const QString& subrole = ax::subrole::StandardWindow) {
        Id w = add(ax::role::Window);
        ax.set(w, ax::attr::Subrole, AxValue::string(subrole));
        return w;
    }
    // An editor with its whole text, a single selected range and the selected text at it,
    // with range and selected text settable.
    Id editor(Id parent, const QString& document, int64_t location, int64_t length,
              const QString& role = ax::role::TextArea) {
        Id e = add(role, parent);
        ax.set(e, ax::attr::Value, AxValue::string(document));
        ax.set(e, ax::attr::SelectedTextRange, AxValue::range(location, length));
        ax.set(e, ax::attr::SelectedText, AxValue::string(document.mid(location, length)));
        ax.setSettable(e, ax::attr::SelectedTextRange);
        ax.setSettable(e, ax::attr::SelectedText);
        return e;
    }
    // A chain of `count` groups below parent; returns the deepest.
    Id chain(Id parent, int count, const QString& role = ax::role::Group) {
        for (int i = 0; i < count; ++i) parent = add(role, parent);
        return parent;
    }
    void label(Id id, std::optional<QString> title, std::optional<QString> description = {},
               std::optional<QString> help = {}) {
        if (title) ax.set(id, ax::attr::Title, AxValue::string(*title));
        if (description) ax.set(id, ax::attr::Description, AxValue::string(*description));
        if (help) ax.set(id, ax::attr::Help, AxValue::string(*help));
    }
    AxElement el(Id id) const { return ax.element(id); }
    bool is(const std::optional<AxElement>& e, Id id) const { return e && ax.idOf(*e) == id; }
};

}  // namespace qm::test
