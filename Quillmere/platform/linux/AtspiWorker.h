#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace qm {

// The point in time by which an accessibility job must have answered.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;
    explicit Deadline(std::chrono::milliseconds budget) : m_at(Clock::now() + budget) {}
    bool expired() const { return Clock::now() >= m_at; }
    Clock::time_point at() const { return m_at; }

private:
    Clock::time_point m_at;
};

// Every libatspi call of the process runs on this one thread. libatspi keeps process-wide
// state and dispatches its bus connection from the GLib context it is given, so it must never
// be driven by the Qt main loop (which iterates GLib's default context). Callers wait for a
// job until its deadline; a job that starts after its deadline is skipped, a late result is
// dropped. Jobs must capture by value: the caller may have returned by the time they run.
class AtspiWorker {
public:
    // The process's worker, started on first use (connects to the accessibility bus).
    static std::shared_ptr<AtspiWorker> shared();
    ~AtspiWorker();
    AtspiWorker(const AtspiWorker&) = delete;
    AtspiWorker& operator=(const AtspiWorker&) = delete;

    // Whether the accessibility bus answered when the worker started.
    bool isConnected();
    // Time-out of each single D-Bus call made by libatspi: a busy application on a loaded
    // two-core machine answers seconds late.
    static constexpr int kCallTimeoutMs = 6000;

    template <class F>
    auto call(F job, std::chrono::milliseconds budget)
        -> std::optional<std::invoke_result_t<F&, const Deadline&>> {
        using T = std::invoke_result_t<F&, const Deadline&>;
        if (!isConnected()) return std::nullopt;  // libatspi aborts when it has no bus
        if (isWorkerThread()) {                   // a job calling in: waiting on itself would never end
            std::optional<T> inline_;
            inline_.emplace(job(Deadline(budget)));
            return inline_;
        }
        struct State {
            std::mutex mutex;
            std::condition_variable cv;
            std::optional<T> value;
            bool done = false;
        };
        auto state = std::make_shared<State>();
        const Deadline deadline(budget);
        post([state, deadline, job = std::move(job)]() mutable {
            std::optional<T> value;
            if (!deadline.expired()) value.emplace(job(deadline));
            std::lock_guard lock(state->mutex);
            state->value = std::move(value);
            state->done = true;
            state->cv.notify_all();
        });
        std::unique_lock lock(state->mutex);
        state->cv.wait_until(lock, deadline.at(), [&] { return state->done; });
        if (!state->done) return std::nullopt;
        return std::move(state->value);
    }

    // Runs `task` on the worker without waiting (used to release handles on the right thread).
    void post(std::function<void()> task);
    // Worker thread only: handles the bus messages that have arrived (events among them), so
    // that a read sees every event that came before it.
    void pumpEvents();
    // Worker thread only: handles bus messages as they arrive until `done` holds or `until`
    // passes; returns `done()`. Never runs another job meanwhile.
    bool pumpEventsUntil(const std::function<bool()>& done, Deadline::Clock::time_point until);
    // Records the application of an element met on the worker, so that a direct (peer-to-peer)
    // connection libatspi opens to it is moved off GLib's default context as well.
    static void noteApplicationOf(void* accessible);
    // Worker thread only: moves the direct connections opened since the last look onto the
    // worker's context. libatspi opens one while it handles a reply on the shared bus and
    // attaches it to GLib's default context, which the Qt main thread turns: that thread would
    // take in the answers to the worker's own calls over it, and the worker would wait out
    // the time-out of each. So this runs before anything the worker does after such handling.
    static void homeDirectConnections();
    bool isWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    AtspiWorker();
    void run();
    void wake();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    bool m_started = false;
    bool m_connected = false;
    void* m_context = nullptr;  // the worker's GMainContext, while it runs
    std::thread m_thread;
};

}  // namespace qm
