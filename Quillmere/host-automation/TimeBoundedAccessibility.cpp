#include "host-automation/TimeBoundedAccessibility.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qm {

// Shared by the owner and its worker thread.
struct TimeBoundedAccessibility::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::function<void()> job;  // the pending or running call
    uint64_t started = 0;       // calls handed to the thread
    uint64_t completed = 0;     // calls that returned
    bool stop = false;
    bool running = false;  // the thread has taken the current job
    int expired = 0;

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || (job && completed < started); });
            // Once the owner is gone, a job nobody waits for must not reach the host again.
            if (stop) return;
            auto current = job;
            running = true;
            lock.unlock();
            current();
            lock.lock();
            running = false;
            ++completed;
            job = nullptr;
            finished.notify_all();
            if (stop) return;
        }
    }
};

TimeBoundedAccessibility::TimeBoundedAccessibility(Accessibility& inner, std::chrono::milliseconds timeout)
    : m_inner(inner), m_timeout(timeout), m_worker(std::make_shared<Worker>()) {
}

// A call still inside the host holds a reference to the wrapped client: the thread is
// joined, never left behind, so it cannot outlive what it calls. The backends bound their
// own calls, so this wait ends.
TimeBoundedAccessibility::~TimeBoundedAccessibility() {
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stop = true;
        m_worker->wake.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
}

int TimeBoundedAccessibility::expiredCalls() const {
    std::lock_guard lock(m_worker->mutex);
    return m_worker->expired;
}

bool TimeBoundedAccessibility::run(const std::function<void()>& job) {
    std::unique_lock lock(m_worker->mutex);
    if (m_worker->completed < m_worker->started) {  // an earlier call is still stuck
        ++m_worker->expired;
        return false;
    }
    // The thread starts with the first call: most runs never reach the host.
    if (!m_thread.joinable()) m_thread = std::thread([worker = m_worker] { worker->loop(); });
    const uint64_t ticket = ++m_worker->started;
    m_worker->job = job;
    m_worker->wake.notify_all();
    const bool done = m_worker->finished.wait_for(lock, m_timeout, [&] { return m_worker->completed >= ticket; });
    if (!done) {
        ++m_worker->expired;
        if (!m_worker->running) {
            // The thread never got to it (a busy machine): withdraw the call, so it neither runs
            // later nor leaves the host marked as stuck.
            m_worker->job = nullptr;
            m_worker->completed = ticket;
        }
    }
    return done;
}

template <class R> R TimeBoundedAccessibility::bounded(R fallback, std::function<R()> call) {
    if (m_timeout.count() <= 0) return call();
    // The result lives as long as the job, which may outlast this call.
    auto result = std::make_shared<std::optional<R>>();
    if (!run([result, call = std::move(call)] { result->emplace(call()); })) return fallback;
    return std::move(**result);
}

bool TimeBoundedAccessibility::isProcessTrusted(bool prompt) {
    return bounded<bool>(false, [&inner = m_inner, prompt] { return inner.isProcessTrusted(prompt); });
}

AxElement TimeBoundedAccessibility::applicationElement(int64_t pid) {
    return bounded<AxElement>(AxElement(), [&inner = m_inner, pid] { return inner.applicationElement(pid); });
}

bool TimeBoundedAccessibility::isSameElement(const AxElement& a, const AxElement& b) {
    // Handles that name their elements are compared here: no call reaches the host. A tree
    // walk compares hundreds of times.
    const QByteArray x = a.identity(), y = b.identity();
    if (!x.isEmpty() && !y.isEmpty()) return x == y;
    return bounded<bool>(false, [&inner = m_inner, a, b] { return inner.isSameElement(a, b); });
}

std::optional<AxValue> TimeBoundedAccessibility::attribute(const AxElement& element, const QString& name) {
    return bounded<std::optional<AxValue>>(std::nullopt,
                                           [&inner = m_inner, element, name] { return inner.attribute(element, name); });
}

std::optional<AxValue> TimeBoundedAccessibility::parameterizedAttribute(const AxElement& element, const QString& name,
                                                                        const AxValue& parameter) {
    return bounded<std::optional<AxValue>>(std::nullopt, [&inner = m_inner, element, name, parameter] {
        return inner.parameterizedAttribute(element, name, parameter);
    });
}

std::optional<bool> TimeBoundedAccessibility::isAttributeSettable(const AxElement& element, const QString& name) {
    return bounded<std::optional<bool>>(std::nullopt,
                                        [&inner = m_inner, element, name] { return inner.isAttributeSettable(element, name); });
}

bool TimeBoundedAccessibility::setAttribute(const AxElement& element, const QString& name, const AxValue& value) {
    return bounded<bool>(false, [&inner = m_inner, element, name, value] { return inner.setAttribute(element, name, value); });
}

bool TimeBoundedAccessibility::performAction(const AxElement& element, const QString& action) {
    return bounded<bool>(false, [&inner = m_inner, element, action] { return inner.performAction(element, action); });
}

}  // namespace qm
