#pragma once
// A one-shot outcome a coroutine can wait for, resumed exactly once: the first resolve or
// fail wins, later ones do nothing. The waiting coroutine is resumed from the event loop of
// the context object's thread, never inside the call that settles it, so settling from
// any handler (a response, a deadline, a shutdown) cannot re-enter the waiter.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace qm {

template <class T = void> class CodexCompletion {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    struct State {
        std::mutex mutex;
        QPointer<QObject> context;
        std::optional<Stored> value;
        std::exception_ptr error;
        bool settled = false;
        std::coroutine_handle<> waiter;
    };

public:
    explicit CodexCompletion(QObject* context) : m_state(std::make_shared<State>()) { m_state->context = context; }

    bool isSettled() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->settled;
    }
    template <class U = T>
    requires(!std::is_void_v<U>) bool resolve(U value) { return settle(std::move(value), nullptr); }
    template <class U = T>
    requires std::is_void_v<U>
    bool resolve() { return settle(true, nullptr); }
    bool fail(std::exception_ptr error) { return settle(std::nullopt, std::move(error)); }

    bool await_ready() const { return isSettled(); }
    bool await_suspend(std::coroutine_handle<> h) {
        std::lock_guard lock(m_state->mutex);
        if (m_state->settled) return false;
        m_state->waiter = h;
        return true;
    }
    T await_resume() {
        std::lock_guard lock(m_state->mutex);
        if (m_state->error) std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>) return std::move(*m_state->value);
    }

private:
    bool settle(std::optional<Stored> value, std::exception_ptr error) {
        std::coroutine_handle<> waiter;
        QPointer<QObject> context;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->settled) return false;
            m_state->settled = true;
            m_state->value = std::move(value);
            m_state->error = std::move(error);
            waiter = std::exchange(m_state->waiter, nullptr);
            context = m_state->context;
        }
        if (waiter && context)
            QMetaObject::invokeMethod(
                context.data(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        return true;
    }

    std::shared_ptr<State> m_state;
};

}  // namespace qm
