#pragma once
// A scripted desktop with the host word processor on it, for driving ScrivelAutomation:
// the running applications and the frontmost one, the host's element tree, the pasteboard
// with hooks, the key recorder and input counters, and virtual time. Scenarios say what
// happens when ("the host comes forward after 3 waits", "the user copies during the 450 ms
// hold") and read back what the program did (keys, activation requests, waits, log lines).
#include "host-automation/ScrivelAutomation.h"
#include "platform/testing/MemoryAccessibility.h"
#include "platform/testing/FakeAccessibilityTrust.h"
#include "platform/testing/FakeKeyEvents.h"
#include "platform/testing/FakeRunningApps.h"
#include "platform/testing/MemoryPasteboard.h"
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
#include "TestSupport.h"  // PrintTo for QString

namespace qm::test {

using namespace std::chrono_literals;

// The host's side of accessibility: answers from the element tree, or, once the host has
// stopped answering, blocks every call until it answers again.
class AnsweringAccessibility final : public Accessibility {
public:
    explicit AnsweringAccessibility(Accessibility& tree) : m_tree(tree) {}
    void stopAnswering();
    // Lets blocked calls through and waits until none is left inside.
    void answerAgain();

    bool isProcessTrusted(bool prompt) override {
        return gate([&] { return m_tree.isProcessTrusted(prompt); });
    }
    AxElement applicationElement(int64_t pid) override {
        return gate([&] { return m_tree.applicationElement(pid); });
    }
    bool isSameElement(const AxElement& a, const AxElement& b) override {
        return gate([&] { return m_tree.isSameElement(a, b); });
    }
    std::optional<AxValue> attribute(const AxElement& e, const QString& name) override {
        return gate([&] { return m_tree.attribute(e, name); });
    }
    std::optional<AxValue> parameterizedAttribute(const AxElement& e, const QString& name, const AxValue& p) override {
        return gate([&] { return m_tree.parameterizedAttribute(e, name, p); });
    }
    std::optional<bool> isAttributeSettable(const AxElement& e, const QString& name) override {
        return gate([&] { return m_tree.isAttributeSettable(e, name); });
    }
    bool setAttribute(const AxElement& e, const QString& name, const AxValue& v) override {
        return gate([&] { return m_tree.setAttribute(e, name, v); });
    }
    bool performAction(const AxElement& e, const QString& action) override {
        return gate([&] { return m_tree.performAction(e, action); });
    }

private:
    template <class Call> auto gate(Call call) -> std::invoke_result_t<Call&> {
        {
            std::unique_lock lock(m_mutex);
            ++m_inside;
            m_changed.wait(lock, [&] { return m_answering; });
        }
        auto result = call();
        std::lock_guard lock(m_mutex);
        --m_inside;
        m_changed.notify_all();
        return result;
    }

    Accessibility& m_tree;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_answering = true;
    int m_inside = 0;
};

class FakeHost {
public:
    using Id = MemoryAccessibility::NodeId;
    static constexpr int64_t kHostPid = 4242;
    static constexpr int64_t kOwnPid = 100;
    static constexpr int64_t kOtherPid = 300;

    // One document window with an editable editor; this program is frontmost, the host is not.
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // --- the services, open for scenarios to poke ---
    MemoryAccessibility ax;
    AnsweringAccessibility hostAx{ax};
    FakeAccessibilityTrust trust;
    FakeRunningApps apps;
    MemoryPasteboard pasteboard;
    FakeKeyEvents keys;
    VirtualSleeper sleeper;
    bool isolated = false;
    ScrivelHostProfile profile;
    // Host reads run inline unless a scenario wants the application's thread pool.
    bool readsOnThreadPool = false;

    // Built on first use from the services above (change them before).
    ScrivelAutomation& automation();

    // --- the desktop ---
    static RunningApp hostApp(int64_t pid = kHostPid);
    static RunningApp ownApp();
    static RunningApp otherApp(int64_t pid = kOtherPid);
    ScrivelAutomation::Target target() const { return {kHostPid, hostApp()}; }
    void bringHostToFront() { apps.frontmost = kHostPid; }
    // After an accepted activation request, the host is frontmost after this many 50 ms
    // waits (0: at once; -1: never).
    void hostComesForwardAfterWaits(int waits);
    void refuseActivation() { apps.acceptActivation = false; }
    // The host hangs: its accessibility calls block until answerAgain().
    void stopAnswering() { hostAx.stopAnswering(); }
    void answerAgain() { hostAx.answerAgain(); }

    // --- the host's documents ---
    struct Window {
        Id window = 0;
        Id focus = 0;  // the editor, or the canvas
        std::optional<Id> pasteButton;
        std::optional<Id> copyButton;
    };
    // A standard document window with an editor holding text and a selection; focused.
    Window openDocument(const QString& title, const QString& url, const QString& text, int64_t location = 0,
                        int64_t length = 0);
    // A document canvas without a readable editor, with the toolbar's "붙이기" button; focused.
    // With copyEnabled the toolbar has its "복사하기" button too (enabled: a selection shows).
    Window openCanvas(const QString& title, bool pasteEnabled, std::optional<bool> copyEnabled = std::nullopt);
    void focus(const Window& window);
    void closeAllWindows();  // no focused window
    // The user types in the focused editor: new text, same selection.
    void editText(const QString& text);
    Window current;

    // --- things that happen during a wait ---
    // Runs action during the occurrence-th wait of this length (counted from 1).
    void duringWait(std::chrono::milliseconds length, int occurrence, std::function<void()> action);
    // Another application or the user copies text.
    void userCopies(const QString& text);

    // --- reading back ---
    int waitsOf(std::chrono::milliseconds length) const;
    QStringList activationLog() const { return m_log; }
    // The pasteboard's plain text, or "" when it has none.
    QString pasteboardText() const;

private:
    Id m_app = 0;
    int m_forwardAfterWaits = 0;
    int m_pendingWaits = -1;
    struct Timed {
        std::chrono::milliseconds length;
        int occurrence;
        std::function<void()> action;
    };
    std::vector<Timed> m_timed;
    QStringList m_log;
    std::unique_ptr<ScrivelAutomation> m_automation;
};

// An operation's end, by name: "ok", "cancelled", or the error's case name.
QString caseName(AutomationError error);
QString caseName(ScrivelInsertionError error);
QString outcomeOf(Task<void>&& task);
template <class T> QString outcomeOf(Task<T>&& task) {
    auto drop = [](Task<T> t) -> Task<void> { co_await std::move(t); };
    return outcomeOf(drop(std::move(task)));
}

// A host operation that pastes plain text the way the insertions do: the gate, the
// preamble, the paste point, a validation, and the paste under custody with its hold.
Task<void> pastePlainText(ScrivelAutomation& automation, QString text, std::chrono::milliseconds hold = 450ms);

}  // namespace qm::test
