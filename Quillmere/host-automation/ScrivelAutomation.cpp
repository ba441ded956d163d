/*
 * Lets one host operation run at a time, and finds and activates the single host process it works
 * on. beginOperation closes the gate, records the cancellation generation and hands back an
 * Operation whose destructor reopens the gate and reports how the work ended. Between the two,
 * steps call checkCancellation, which compares the recorded generation and the task's token with
 * their present state. A target is just a process id chosen at one moment, so activate checks it
 * against the running applications again after each wait.
 */
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelCancellationGeneration.h"
#include "host-automation/ScrivelNativeInsertionDriver.h"

namespace qm {

Q_LOGGING_CATEGORY(lcScrivelActivation, "ScrivelActivation", QtInfoMsg)

HostReadOffload threadPoolOffload() {
    // The lambda captures nothing on purpose: a capture would live in the closure, which may be
    // gone while the coroutine is suspended. The read is a by-value parameter and so lives in the
    // coroutine frame.
    return [](std::function<void()> read) -> Task<void> { co_await runDetached(std::move(read)); };
}

ScrivelAutomation::ScrivelAutomation(ScrivelAutomationServices services, ScrivelHostProfile profile)
    : m_services(std::move(services)),
      m_profile(std::move(profile)),
      m_accessibility(m_services.accessibility, m_profile.accessibilityCallTimeout),
      m_insertions(std::make_unique<ScrivelInsertions>(*this)) {
}

// Defined here because the header only forward-declares ScrivelInsertions, and destroying the
// unique_ptr needs the complete type.
ScrivelAutomation::~ScrivelAutomation() = default;

// --- the gate and cancellation ---

ScrivelAutomation::Operation::~Operation() {
    // More exceptions in flight than at construction means the scope is being left by a throw. A
    // moved-from Operation has no owner, so the end is reported once.
    if (m_owner) m_owner->finishOperation(std::uncaught_exceptions() > m_exceptions);
}

ScrivelAutomation::Operation ScrivelAutomation::beginOperation(CancellationToken task) {
    if (m_operationRunning) throw AutomationFailure(AutomationError::operationInProgress);
    m_operationRunning = true;
    // What the previous operation left behind is cleared here rather than in endOperation, because
    // finishOperation still reads m_wroteIntoHost after the gate is released.
    m_pasteKey.reset();
    m_wroteIntoHost = false;
    m_readCache.open();
    // Taken afresh, so an earlier cancel does not count: if an idle cancel moved the counter from
    // 4 to 5, this records 5, and the next cancel makes it 6 and stops the operation.
    m_startGeneration = ScrivelCancellationGeneration::current();
    m_task = task;
    try {
        checkCancellation();
    } catch (...) {
        // No Operation exists yet to release the gate, so it is done by hand. The end handler is
        // not called for an operation that did not start.
        endOperation();
        throw;
    }
    return Operation(this);
}

void ScrivelAutomation::endOperation() {
    m_operationRunning = false;
    m_readCache.close();
    m_task = CancellationToken();
}

void ScrivelAutomation::finishOperation(bool failed) {
    // The gate opens before the handler runs, so the handler may begin another operation. It is
    // called from a destructor, and an exception leaving it would terminate the program.
    endOperation();
    if (m_operationEnded) m_operationEnded(OperationEnd{failed, m_wroteIntoHost});
}

void ScrivelAutomation::cancelCurrentOperation() {
    ScrivelCancellationGeneration::advance();
}

void ScrivelAutomation::checkCancellation() const {
    // Tests for inequality, not for a larger value, so the counter's wrap-around does no harm.
    if (m_task.isCancelled() || ScrivelCancellationGeneration::current() != m_startGeneration) throw OperationCancelled();
}

Task<void> ScrivelAutomation::pause(std::chrono::milliseconds duration) {
    checkCancellation();
    co_await m_services.sleeper.sleep(duration);
    checkCancellation();
}

// --- the host process ---

bool ScrivelAutomation::isScrivel(const RunningApp& app) const {
    return m_profile.recognises(app, m_services.apps.ownPid());
}

std::optional<ScrivelAutomation::Target> ScrivelAutomation::scrivelTarget() const {
    std::vector<RunningApp> kept;
    std::vector<int64_t> pids;
    for (const auto& app : m_services.apps.applications()) {
        if (!isScrivel(app)) continue;
        kept.push_back(app);
        pids.push_back(app.pid);
    }
    const auto selection = DocumentSafety::selectScrivelProcess(pids);
    if (selection.kind != DocumentSafety::ProcessSelection::Kind::selected) return std::nullopt;
    // The selection yields a bare pid; this finds the application record that belongs to it.
    for (const auto& app : kept)
        if (app.pid == selection.pid) return Target{app.pid, app};
    return std::nullopt;
}

bool ScrivelAutomation::isUniqueLiveScrivelTarget(const Target& target) const {
    // The application as it is now, not as it was when the target was chosen.
    std::vector<int64_t> pids;
    bool targetIsHost = false;
    for (const auto& app : m_services.apps.applications()) {
        if (!isScrivel(app)) continue;
        pids.push_back(app.pid);
        targetIsHost = targetIsHost || app.pid == target.pid;
    }
    const auto selection = DocumentSafety::selectScrivelProcess(pids);
    // The target must still be recognised as the host and also be the process that would be chosen
    // now.
    return targetIsHost && selection.kind == DocumentSafety::ProcessSelection::Kind::selected && selection.pid == target.pid;
}

bool ScrivelAutomation::isFrontmost(const Target& target) const {
    return m_services.apps.frontmostPid() == target.pid;
}

ScrivelAutomation::Target ScrivelAutomation::trustedScrivelTarget() {
    // An isolated run never asks for the permission and never looks at the host.
    if (m_services.isIsolated && m_services.isIsolated()) throw AutomationFailure(AutomationError::accessibility);
    if (!m_services.trust.isTrusted(true)) throw AutomationFailure(AutomationError::accessibility);
    auto target = scrivelTarget();
    if (!target) throw AutomationFailure(AutomationError::noScrivel);
    return *target;
}

// --- activation ---

namespace {
long long frontOrMinusOne(const RunningApps& apps) {
    const auto front = apps.frontmostPid();
    return front ? static_cast<long long>(*front) : -1LL;
}
const char* boolText(bool b) { return b ? "true" : "false"; }
}  // namespace

bool ScrivelAutomation::requestActivation(const Target& target) {
    const bool accepted = m_services.apps.activate(target.pid);
    const long long front = frontOrMinusOne(m_services.apps);
    qCDebug(lcScrivelActivation, "Activation requested target=%lld front=%lld callerActive=%s accepted=%s",
            static_cast<long long>(target.pid), front, boolText(m_services.apps.isOwnAppActive()), boolText(accepted));
    return accepted;
}

void ScrivelAutomation::stopActivation(DocumentSafety::ActivationFailure reason, const Target& target) {
    qCCritical(lcScrivelActivation, "Activation stopped reason=%s target=%lld front=%lld", DocumentSafety::caseName(reason),
               static_cast<long long>(target.pid), frontOrMinusOne(m_services.apps));
    using F = DocumentSafety::ActivationFailure;
    // A vanished or no longer unique host reads as noScrivel; a denied request and a time-out both
    // become activationFailed.
    throw AutomationFailure(reason == F::targetUnavailable ? AutomationError::noScrivel
                                                           : AutomationError::activationFailed);
}

Task<void> ScrivelAutomation::activate(Target target) {
    using F = DocumentSafety::ActivationFailure;
    checkCancellation();
    // Comes before the frontmost test, so a host that is in front but no longer the unique choice
    // is still refused.
    if (!isUniqueLiveScrivelTarget(target)) stopActivation(F::targetUnavailable, target);
    if (isFrontmost(target)) co_return;

    const bool accepted = requestActivation(target);
    checkCancellation();
    if (!isUniqueLiveScrivelTarget(target)) stopActivation(F::targetUnavailable, target);
    if (isFrontmost(target)) co_return;
    // A denied request matters only now: if the host came to the front anyway, the line above has
    // already returned.
    if (!accepted) stopActivation(F::requestDenied, target);

    // Sleeps before each look, so 20 attempts of 50 ms give the host about one second. The
    // activation request is not repeated.
    for (int attempt = 0; attempt < kActivationAttempts; ++attempt) {
        checkCancellation();
        co_await m_services.sleeper.sleep(kActivationWait);
        checkCancellation();
        if (!isUniqueLiveScrivelTarget(target)) stopActivation(F::targetUnavailable, target);
        if (isFrontmost(target)) co_return;
    }
    stopActivation(F::timedOut, target);
}

}  // namespace qm
