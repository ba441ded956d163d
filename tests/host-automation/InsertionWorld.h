#pragma once
// The scripted host with a watch on its accessibility reads, for the insertions: a scenario
// can act when a given element attribute is read (the user clicks away while the program
// reads the host) and read back the pasteboard as it was when the paste key went down.
#include "FakeHost.h"
#include "platform/testing/MemoryAccessibility.h"

#include <functional>
#include <memory>

namespace qm::test {

class WatchedAccessibility final : public Accessibility {
public:
    explicit WatchedAccessibility(MemoryAccessibility& tree) : m_tree(tree) {}
    std::function<void(MemoryAccessibility::NodeId, const QString&)> onRead;

    bool isProcessTrusted(bool prompt) override { return m_tree.isProcessTrusted(prompt); }
    AxElement applicationElement(int64_t pid) override { return m_tree.applicationElement(pid); }
    bool isSameElement(const AxElement& a, const AxElement& b) override { return m_tree.isSameElement(a, b); }
    std::optional<AxValue> attribute(const AxElement& e, const QString& name) override {
        auto value = m_tree.attribute(e, name);
        if (onRead)
            if (auto id = m_tree.idOf(e)) onRead(*id, name);
        return value;
    }
    std::optional<AxValue> parameterizedAttribute(const AxElement& e, const QString& name, const AxValue& p) override {
        return m_tree.parameterizedAttribute(e, name, p);
    }
    std::optional<bool> isAttributeSettable(const AxElement& e, const QString& name) override {
        return m_tree.isAttributeSettable(e, name);
    }
    bool setAttribute(const AxElement& e, const QString& name, const AxValue& v) override {
        return m_tree.setAttribute(e, name, v);
    }
    bool performAction(const AxElement& e, const QString& action) override { return m_tree.performAction(e, action); }

private:
    MemoryAccessibility& m_tree;
};

struct InsertionWorld {
    FakeHost host;
    WatchedAccessibility watched{host.ax};
    std::vector<PasteboardItem> atPasteKey;  // the pasteboard when V went down
    std::unique_ptr<ScrivelAutomation> automationPtr;

    InsertionWorld() {
        host.hostComesForwardAfterWaits(0);
        host.keys.onPost = [this](const KeyEvent& e) {
            if (e.keyDown) atPasteKey = host.pasteboard.items();
        };
    }
    ScrivelAutomation& automation() {
        if (!automationPtr) {
            auto profile = host.profile;
            profile.accessibilityCallTimeout = std::chrono::milliseconds(0);  // reads inline, watched in order
            ScrivelAutomationServices services{watched, host.trust, host.apps, host.pasteboard, host.keys,
                                               host.sleeper, [this] { return host.isolated; }};
            services.offload = [](std::function<void()> read) -> Task<void> {
                read();
                co_return;
            };
            automationPtr = std::make_unique<ScrivelAutomation>(std::move(services), profile);
        }
        return *automationPtr;
    }
    // The user clicks back into this program: the host is no longer frontmost.
    void hostFallsBehind() { host.apps.frontmost = FakeHost::kOwnPid; }
    std::vector<PasteboardItem> userItems() const {
        return {{{pasteboard_types::plainText, QByteArray("사용자가 복사한 글")}}};
    }
    bool pasteKeyPosted() const {
        const std::vector<KeyEvent> paste = {{FakeHost::kHostPid, 9, true, 0x100000},
                                             {FakeHost::kHostPid, 9, false, 0x100000}};
        return host.keys.events == paste;
    }
};

}  // namespace qm::test
