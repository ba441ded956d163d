#pragma once
// Coroutine tasks (QCoro), cancellation, detached work on the thread pool, and an
// injectable sleeper so tests can run waits in virtual time.
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QEventLoop>
#include <QFutureWatcher>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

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

// What a coroutine member of a plain (non-QObject) owner checks after each suspension:
// QCoro keeps a suspended coroutine alive when its Task is dropped, so background work
// can resume it after the owner is gone. The owner holds a Lifetime; the coroutine takes
// a watch before its first co_await and returns at once when the watch says the owner
// has died. (QObject owners use QPointer the same way.)
class Lifetime {
public:
    class Watch {
    public:
        explicit operator bool() const { return !m_alive.expired(); }
    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const bool> alive) : m_alive(std::move(alive)) {}
        std::weak_ptr<const bool> m_alive;
    };
    Lifetime() = default;
    // A copy belongs to a new owner and lives as long as that one.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    Watch watch() const { return Watch(m_alive); }
private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

// Thrown by a coroutine that has a result to give when it finds its owner gone: its
// awaiter (if any is left) sees a failure, never a result made from freed state.
class OwnerGone : public std::exception {
public:
    const char* what() const noexcept override { return "owner destroyed while waiting"; }
};

namespace detail {
template <class R> struct DetachedOutcome {
    std::optional<R> value;
    std::exception_ptr error;
};
template <> struct DetachedOutcome<void> {
    std::exception_ptr error;
};

// Waits for a future through the awaiting thread's event loop, also when it has already
// finished: the caller that started the work always gets control back before the rest of
// the coroutine runs (QCoro's own awaiter would go on at once when the work was quick).
template <class T> struct LoopResumption {
    QFuture<T> future;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, awaiting]() mutable {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(future);  // a finished future reports through the loop too
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Runs fn on the global thread pool and resumes the awaiting coroutine on the
// thread that awaited (the main thread for model code), always from a QFutureWatcher
// living on the awaiting thread, so that thread needs a running event loop. An exception thrown by fn is rethrown to the awaiter as
// itself (QtConcurrent alone would wrap it in QUnhandledException).
//
// g++ 12 destroys a lambda that is created inside a co_await expression twice, so a
// closure that captures anything with a destructor (QString, shared_ptr, unique_ptr)
// must be named first:   auto work = [text] { ... };  co_await runDetached(std::move(work));
// Capturing only by reference or plain values inline is harmless.
template <class F> auto runDetached(F fn) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    auto outcome = std::make_shared<detail::DetachedOutcome<R>>();
    auto work = [outcome, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) fn();
            else outcome->value.emplace(fn());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
    // Named, not a temporary of the co_await expression (see the g++ 12 note above).
    detail::LoopResumption<void> resumption{QtConcurrent::run(std::move(work))};
    co_await resumption;
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

// Waits go through a Sleeper so tests can replace real time.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual Task<void> sleep(std::chrono::milliseconds d) = 0;
};

// Real time: a QTimer-backed wait on the calling thread's event loop.
class RealSleeper : public Sleeper {
public:
    Task<void> sleep(std::chrono::milliseconds d) override;
};

// Virtual time: every sleep returns at once and advances now(); records each wait.
// now() has already moved past the wait when onSleep runs.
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

// Blocks the calling (test) thread until the task finishes, pumping the event loop,
// and rethrows the task's exception. QCoro 0.8's own waitFor drops the exception and
// then never leaves its loop. A function object rather than a function: argument-
// dependent lookup would also find QCoro::waitFor and make an unqualified call ambiguous.
struct WaitForFn {
    template <class T> T operator()(Task<T>&& task) const {
        QEventLoop loop;
        bool done = false;
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        auto runner = [&]() -> Task<void> {
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await task;
                } else {
                    result.emplace(co_await task);
                }
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        Task<void> running = runner();
        if (!done) loop.exec();
        if (error) std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>) return std::move(*result);
    }
};
inline constexpr WaitForFn waitFor{};

}  // namespace qm
