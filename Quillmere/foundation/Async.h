#pragma once
// Coroutine tasks (QCoro), cancellation, detached work on the thread pool, and an
// injectable sleeper so tests can run waits in virtual time.
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <atomic>
#include <chrono>
#include <memory>

namespace qm {

template <class T = void> using Task = QCoro::Task<T>;

// Shared flag checked exactly where the caller decides to check it.
class CancellationToken {
public:
    CancellationToken() : m_flag(std::make_shared<std::atomic_bool>(false)) {}
    void cancel() const { m_flag->store(true); }
    bool isCancelled() const { return m_flag->load(); }
private:
    std::shared_ptr<std::atomic_bool> m_flag;
};

// Runs fn on the global thread pool and resumes the awaiting coroutine on the
// thread that awaited (the main thread for model code).
template <class F> auto runDetached(F fn) -> Task<decltype(fn())> {
    co_return co_await QtConcurrent::run(std::move(fn));
}

// Waits go through a Sleeper so tests can replace real time.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual Task<void> sleep(std::chrono::milliseconds d) = 0;
};

// Real time: a QTimer-backed wait.
class RealSleeper : public Sleeper {
public:
    Task<void> sleep(std::chrono::milliseconds d) override;
};

// Virtual time: every sleep returns at once and advances now(); records each wait.
class VirtualSleeper : public Sleeper {
public:
    Task<void> sleep(std::chrono::milliseconds d) override;
    std::chrono::milliseconds now() const { return m_now; }
    const std::vector<std::chrono::milliseconds>& waits() const { return m_waits; }
    // Called before each sleep returns, with the index of the wait; lets a test act "during" a wait.
    std::function<void(size_t index, std::chrono::milliseconds)> onSleep;
private:
    std::chrono::milliseconds m_now{0};
    std::vector<std::chrono::milliseconds> m_waits;
};

// Blocks the calling (test) thread until the task finishes, pumping the event loop.
template <class T> T waitFor(Task<T>&& task) { return QCoro::waitFor(std::move(task)); }
inline void waitFor(Task<void>&& task) { QCoro::waitFor(std::move(task)); }

}  // namespace qm
