/*
 * Joins in-memory platform fakes into a desktop on which ScrivelAutomation can run without a real
 * host. The constructor captures the activation log, puts this program in front and hooks
 * activation requests and virtual sleeps, so scripted events fire by counted waits and not by the
 * clock. Window builders fill the element tree and move the focus, while automation() builds the
 * object under test on first use. The free functions at the end name an operation's outcome and
 * run one complete paste.
 */
#include "FakeHost.h"

#include <QLoggingCategory>

#include <QtGlobal>

namespace qm::test {

namespace {
// Qt's message handler is a plain function without a context pointer, so the target list must be
// global. Only one FakeHost may live at a time: a second would save captureActivationLog as its
// own previous handler.
QStringList* g_log = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void captureActivationLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_log && context.category && qstrcmp(context.category, "ScrivelActivation") == 0) {
        g_log->append(message);
        return;
    }
    if (g_previousHandler) g_previousHandler(type, context, message);
}

// The callable is taken by value so that it lives in the coroutine frame for as long as the task
// does.
Task<void> inlineRead(std::function<void()> read) {
    read();
    co_return;
}
}  // namespace

FakeHost::FakeHost() {
    g_log = &m_log;
    g_previousHandler = qInstallMessageHandler(captureActivationLog);
    // The activation log is written at debug level, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("ScrivelActivation.debug=true"));

    apps.ownProcessId = kOwnPid;
    apps.apps = {ownApp(), hostApp(), otherApp()};
    apps.frontmost = kOwnPid;
    apps.activationTakesChecks = -1;  // the host comes forward by the script below
    // Each accepted request for the host restarts the countdown. A setting of -1 is copied as it
    // is and fails the "> 0" test in the sleep hook, so the host never comes forward.
    apps.onActivate = [this](int64_t pid) {
        if (!apps.acceptActivation || pid != kHostPid) return;
        if (m_forwardAfterWaits == 0)
            apps.frontmost = pid;
        else
            m_pendingWaits = m_forwardAfterWaits;
    };
    sleeper.onSleep = [this](size_t, std::chrono::milliseconds length) {
        // Only waits of the activation length count. With a setting of 3 the counter goes 3, 2, 1,
        // 0 and the host is frontmost during the third wait, before timed actions for that wait
        // run.
        if (length == ScrivelAutomation::kActivationWait && m_pendingWaits > 0 && --m_pendingWaits == 0)
            apps.frontmost = kHostPid;
        // For seen to be 1 during the first wait, the sleeper must record a wait before calling
        // this hook. Actions must not call duringWait, which would grow m_timed while the loop
        // walks it.
        const int seen = waitsOf(length);
        for (const auto& timed : m_timed)
            if (timed.length == length && timed.occurrence == seen) timed.action();
    };

    m_app = ax.add(ax::role::Application);
    ax.setApplication(kHostPid, m_app);
    current = openDocument(QStringLiteral("설교 원고"), QStringLiteral("file:///home/pastor/sermon.scw"),
                           QStringLiteral("태초에 하나님이 천지를 창조하시니라"), 3, 0);
    pasteboard.externalWrite({{{pasteboard_types::plainText, QByteArray("사용자가 복사한 글")}}});
}

// Calls already past the gate finish normally; only later ones block. Nobody needs waking, since
// no waiter gains from the flag turning false.
void AnsweringAccessibility::stopAnswering() {
    std::lock_guard lock(m_mutex);
    m_answering = false;
}

void AnsweringAccessibility::answerAgain() {
    std::unique_lock lock(m_mutex);
    m_answering = true;
    m_changed.notify_all();
    // The wait releases the mutex, which lets the blocked calls leave and lower m_inside. Calling
    // this from inside a host call would wait for itself.
    m_changed.wait(lock, [&] { return m_inside == 0; });
}

FakeHost::~FakeHost() {
    answerAgain();  // a call still stuck in the host comes back; the automation then lets go of it
    m_automation.reset();
    // The handler goes back only after the automation is gone, so lines logged during its teardown
    // are still captured. m_log outlives this body, being a member.
    qInstallMessageHandler(g_previousHandler);
    g_log = nullptr;
}

ScrivelAutomation& FakeHost::automation() {
    if (!m_automation) {
        // The automation gets hostAx, not ax, so stopAnswering() blocks it while a scenario can
        // still edit the tree. The lambda reads isolated on each call, so that flag may change
        // later, unlike readsOnThreadPool, which is read once here.
        ScrivelAutomationServices services{hostAx, trust, apps, pasteboard, keys, sleeper, [this] { return isolated; }};
        if (!readsOnThreadPool) services.offload = inlineRead;
        m_automation = std::make_unique<ScrivelAutomation>(std::move(services), profile);
    }
    return *m_automation;
}

RunningApp FakeHost::hostApp(int64_t pid) {
    RunningApp app;
    app.pid = pid;
    app.identifier = QStringLiteral("com.orvaneoffice.scw");
    app.processName = QStringLiteral("scw");
    app.localizedName = QStringLiteral("스크리벨");
    app.windowClass = QStringLiteral("Scw");
    return app;
}

RunningApp FakeHost::ownApp() {
    RunningApp app;
    app.pid = kOwnPid;
    app.identifier = QStringLiteral("kr.quillmere.Quillmere");
    app.processName = QStringLiteral("quillmere");
    app.localizedName = QStringLiteral("퀼미어");
    return app;
}

RunningApp FakeHost::otherApp(int64_t pid) {
    RunningApp app;
    app.pid = pid;
    app.identifier = QStringLiteral("org.gnome.TextEditor");
    app.processName = QStringLiteral("gnome-text-editor");
    app.localizedName = QStringLiteral("Text Editor");
    return app;
}

// Takes effect at the next activation request; a countdown already running keeps its old length.
void FakeHost::hostComesForwardAfterWaits(int waits) {
    m_forwardAfterWaits = waits;
}

FakeHost::Window FakeHost::openDocument(const QString& title, const QString& url, const QString& text,
                                        int64_t location, int64_t length) {
    Window w;
    w.window = ax.add(ax::role::Window, m_app);
    ax.set(w.window, ax::attr::Subrole, AxValue::string(ax::subrole::StandardWindow));
    ax.set(w.window, ax::attr::Title, AxValue::string(title));
    ax.set(w.window, ax::attr::Document, AxValue::string(url));
    const Id scroll = ax.add(ax::role::ScrollArea, w.window);
    w.focus = ax.add(ax::role::TextArea, scroll);
    ax.set(w.focus, ax::attr::Enabled, AxValue::boolean(true));
    ax.set(w.focus, ax::attr::Value, AxValue::string(text));
    ax.set(w.focus, ax::attr::SelectedTextRange, AxValue::range(location, length));
    // Derived from the same location and length as the range, so the two agree at first; a length
    // of 0 stores an empty string.
    ax.set(w.focus, ax::attr::SelectedText, AxValue::string(text.mid(location, length)));
    ax.setSettable(w.focus, ax::attr::SelectedTextRange);
    ax.setSettable(w.focus, ax::attr::SelectedText);
    focus(w);
    return w;
}

FakeHost::Window FakeHost::openCanvas(const QString& title, bool pasteEnabled, std::optional<bool> copyEnabled) {
    Window w;
    w.window = ax.add(ax::role::Window, m_app);
    ax.set(w.window, ax::attr::Subrole, AxValue::string(ax::subrole::StandardWindow));
    ax.set(w.window, ax::attr::Title, AxValue::string(title));
    w.pasteButton = ax.add(ax::role::Button, w.window);
    ax.set(*w.pasteButton, ax::attr::Title, AxValue::string(QStringLiteral("붙이기")));
    ax.set(*w.pasteButton, ax::attr::Enabled, AxValue::boolean(pasteEnabled));
    // No value means no copy button exists at all, while false adds a disabled one.
    if (copyEnabled) {
        w.copyButton = ax.add(ax::role::Button, w.window);
        ax.set(*w.copyButton, ax::attr::Title, AxValue::string(QStringLiteral("복사하기")));
        ax.set(*w.copyButton, ax::attr::Enabled, AxValue::boolean(*copyEnabled));
    }
    w.focus = ax.add(ax::role::ScrollArea, w.window);
    ax.set(w.focus, ax::attr::Enabled, AxValue::boolean(true));
    focus(w);
    return w;
}

void FakeHost::focus(const Window& w) {
    current = w;
    ax.set(m_app, ax::attr::FocusedWindow, AxValue::element(ax.element(w.window)));
    ax.set(m_app, ax::attr::FocusedUIElement, AxValue::element(ax.element(w.focus)));
}

// Only the focused-window attribute goes. The nodes, the focused element and current remain, so
// their ids can still be used.
void FakeHost::closeAllWindows() {
    ax.remove(m_app, ax::attr::FocusedWindow);
}

void FakeHost::editText(const QString& text) {
    ax.set(current.focus, ax::attr::Value, AxValue::string(text));
}

// The occurrence counts from the sleeper's first wait, not from this call. After two waits of that
// length, asking for the first would never fire.
void FakeHost::duringWait(std::chrono::milliseconds length, int occurrence, std::function<void()> action) {
    m_timed.push_back({length, occurrence, std::move(action)});
}

void FakeHost::userCopies(const QString& text) {
    pasteboard.externalWrite({{{pasteboard_types::plainText, text.toUtf8()}}});
}

int FakeHost::waitsOf(std::chrono::milliseconds length) const {
    int n = 0;
    for (auto w : sleeper.waits()) n += w == length;
    return n;
}

QString FakeHost::pasteboardText() const {
    return pasteboard.string().value_or(QString());
}

// The enum value is the index, so this list must keep the order of AutomationError and grow with
// it.
QString caseName(AutomationError error) {
    static const char* const names[] = {
        "noScrivel",
        "activationFailed",
        "noSelection",
        "accessibility",
        "copyFailed",
        "imageFailed",
        "rangeUnavailable",
        "rangeNotFound",
        "lineSpacingUnavailable",
        "insertionPositionChanged",
        "documentChanged",
        "replacementUnconfirmed",
        "operationInProgress",
    };
    return QString::fromLatin1(names[int(error)]);
}

QString caseName(ScrivelInsertionError error) {
    static const char* const names[] = {"unavailableContext", "expiredToken", "clipboardFailed",
                                        "unresolvedFormatting"};
    return QString::fromLatin1(names[int(error)]);
}

// Exceptions of other types pass through and fail the test instead of turning into a name.
QString outcomeOf(Task<void>&& task) {
    try {
        qm::waitFor(std::move(task));
        return QStringLiteral("ok");
    } catch (const AutomationFailure& f) {
        return caseName(f.error());
    } catch (const ScrivelInsertionFailure& f) {
        return caseName(f.error());
    } catch (const OperationCancelled&) {
        return QStringLiteral("cancelled");
    }
}

Task<void> pastePlainText(ScrivelAutomation& automation, QString text, std::chrono::milliseconds hold) {
    // Lives in the coroutine frame until the paste and its hold are over, so the gate stays taken
    // across each co_await.
    auto operation = automation.beginOperation();
    const auto target = automation.trustedScrivelTarget();
    const auto context = co_await automation.activatedPastePoint(target);
    // Activation may suspend for several waits in which the host can change, so the context is
    // checked again just before the paste.
    co_await automation.validateInsertion(context, target);
    std::vector<PasteboardItem> items{{{pasteboard_types::plainText, text.toUtf8()}}};
    co_await automation.pasteInCustody(context, target, std::move(items),
                                       {AutomationError::copyFailed, AutomationError::copyFailed}, hold);
}

}  // namespace qm::test
