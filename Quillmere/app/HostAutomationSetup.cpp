/*
 * Builds the host automation over backends that are created late, so that assembling it need not
 * wait for the desktop's services. Thin wrappers implement the platform interfaces and make the
 * real backend on their first call or on connect(), whichever comes first. One shared block owns
 * the wrappers and the automation that uses them; the automation and apps pointers handed out keep
 * that whole block alive, while prepare only observes it.
 */
#include "app/HostAutomationSetup.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyEvents.h"

#include <atomic>
#include <mutex>

namespace qm {

namespace {

// A backend made on its first call, from whichever thread calls first (the accessibility
// calls come from the operations' worker thread).
template <class T> class Made {
public:
    explicit Made(std::function<std::unique_ptr<T>()> make) : m_make(std::move(make)) {}
    T& get() const {
        // Threads that arrive together wait here until one of them has made the backend, then
        // share it. If making it throws, the flag stays unset and the next call tries again.
        std::call_once(m_once, [this] { m_value = m_make(); });
        return *m_value;
    }

private:
    std::function<std::unique_ptr<T>()> m_make;
    // Mutable because const queries such as frontmostPid() may be the call that makes the backend.
    // The flag also makes the class impossible to copy or move.
    mutable std::once_flag m_once;
    mutable std::unique_ptr<T> m_value;
};

class LateAccessibility final : public Accessibility {
public:
    explicit LateAccessibility(std::chrono::milliseconds budget)
        : m_backend([budget] { return std::make_unique<AtspiAccessibility>(budget); }) {}
    // Makes the backend ahead of its first use; once it exists this does nothing.
    void connect() { m_backend.get(); }

    bool isProcessTrusted(bool prompt) override { return m_backend.get().isProcessTrusted(prompt); }
    AxElement applicationElement(int64_t pid) override { return m_backend.get().applicationElement(pid); }
    bool isSameElement(const AxElement& a, const AxElement& b) override { return m_backend.get().isSameElement(a, b); }
    std::optional<AxValue> attribute(const AxElement& element, const QString& name) override {
        return m_backend.get().attribute(element, name);
    }
    std::optional<AxValue> parameterizedAttribute(const AxElement& element, const QString& name,
                                                  const AxValue& parameter) override {
        return m_backend.get().parameterizedAttribute(element, name, parameter);
    }
    std::optional<bool> isAttributeSettable(const AxElement& element, const QString& name) override {
        return m_backend.get().isAttributeSettable(element, name);
    }
    bool setAttribute(const AxElement& element, const QString& name, const AxValue& value) override {
        return m_backend.get().setAttribute(element, name, value);
    }
    bool performAction(const AxElement& element, const QString& action) override {
        return m_backend.get().performAction(element, action);
    }

private:
    Made<AtspiAccessibility> m_backend;
};

class LateRunningApps final : public RunningApps {
public:
    void connect() { m_backend.get(); }
    std::vector<RunningApp> applications() const override { return m_backend.get().applications(); }
    std::optional<int64_t> frontmostPid() const override { return m_backend.get().frontmostPid(); }
    bool activate(int64_t pid) override { return m_backend.get().activate(pid); }
    int64_t ownPid() const override { return m_backend.get().ownPid(); }

private:
    Made<X11RunningApps> m_backend{[] { return std::make_unique<X11RunningApps>(); }};
};

class LateKeyEvents final : public KeyEvents {
public:
    void connect() { m_backend.get(); }
    bool post(const KeyEvent& event) override { return m_backend.get().post(event); }
    bool isKeyDown(uint16_t keyCode) const override { return m_backend.get().isKeyDown(keyCode); }
    uint64_t modifierFlags() const override { return m_backend.get().modifierFlags(); }
    InputCounters inputCounters() const override { return m_backend.get().inputCounters(); }

private:
    Made<XTestKeyEvents> m_backend{[] { return std::make_unique<XTestKeyEvents>(); }};
};

// Until the backends connect, whether toolkit accessibility is on stands for the whole
// answer: asking the accessibility bus itself would start its worker.
class LateTrust final : public AccessibilityTrust {
public:
    // Before connect() the prompt argument has no effect, because the toolkit setting is only
    // read.
    bool isTrusted(bool prompt) override {
        return m_connected.load() ? m_trust.isTrusted(prompt) : AtspiAccessibilityTrust::isToolkitAccessibilityEnabled();
    }
    void connect() { m_connected.store(true); }

private:
    AtspiAccessibilityTrust m_trust;
    // Set only by connect(); a backend made by its own first call leaves it unchanged. Atomic, as
    // the question may come from another thread than the one connecting.
    std::atomic<bool> m_connected{false};
};

}  // namespace

// Owned together, destroyed after the automation that refers to them.
struct HostAutomationBackends {
    explicit HostAutomationBackends(const ScrivelHostProfile& profile)
        : accessibility(profile.accessibilityCallTimeout), pasteboard(makeQtPasteboard()) {
    }
    // Trust comes last, so it switches to the full answer only once the accessibility backend has
    // been made. Calling this again is harmless: the backends are made once and the flag just
    // stays set.
    void connect() {
        apps.connect();
        keys.connect();
        accessibility.connect();
        trust->connect();
    }
    LateAccessibility accessibility;
    LateRunningApps apps;
    LateKeyEvents keys;
    std::unique_ptr<Pasteboard> pasteboard;
    RealSleeper sleeper;
    std::shared_ptr<LateTrust> trust = std::make_shared<LateTrust>();
    // Must stay the last member: members are destroyed in reverse order, so the automation goes
    // before the services it refers to. It is optional because it is filled in only after those
    // exist.
    std::optional<ScrivelAutomation> automation;
};

HostAutomationSetup HostAutomationSetup::linuxDesktop(ScrivelHostProfile profile, std::function<bool()> isIsolated,
                                                      Connect connect) {
    auto backends = std::make_shared<HostAutomationBackends>(profile);
    // The services refer to objects inside the shared block, whose addresses stay fixed for its
    // lifetime. The profile is moved only afterwards, since the block's constructor has to read
    // the call time-out from it first.
    ScrivelAutomationServices services{backends->accessibility, *backends->trust, backends->apps, *backends->pasteboard,
                                       backends->keys, backends->sleeper, std::move(isIsolated)};
    backends->automation.emplace(std::move(services), std::move(profile));
    if (connect == Connect::now) backends->connect();
    // Weak, so a stored prepare does not keep the backends alive; called after the last owner has
    // gone, it does nothing. While it runs, the locked pointer holds them.
    std::weak_ptr<HostAutomationBackends> late = backends;
    // The automation and apps pointers point into the block but share its ownership, so holding
    // either keeps everything. The trust is a separate object, and holding it alone does not keep
    // the backends.
    return {backends->trust, std::shared_ptr<ScrivelAutomation>(backends, &*backends->automation),
            [late] {
                if (const auto b = late.lock()) b->connect();
            },
            std::shared_ptr<RunningApps>(backends, &backends->apps)};
}

}  // namespace qm
