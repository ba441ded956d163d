#pragma once
// A Boolean outcome that any number of main-thread coroutines can wait for; the first settle
// wins and resumes every waiter in the order they began waiting. Main thread only, no locks.
#include <coroutine>
#include <memory>
#include <vector>

namespace doctrine {

class DoctrineOneShot {
public:
    bool isSettled() const { return m_settled; }
    bool value() const { return m_value; }

    void settle(bool value) {
        if (m_settled) return;
        m_settled = true;
        m_value = value;
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto h : waiters) h.resume();
    }

    // Holds no owner: g++ 12 may destroy a temporary of a co_await expression twice, so the
    // awaiter stays trivially destructible and the caller keeps the outcome alive.
    struct Awaiter {
        DoctrineOneShot* shot;
        bool await_ready() const { return shot->m_settled; }
        void await_suspend(std::coroutine_handle<> h) { shot->m_waiters.push_back(h); }
        bool await_resume() const { return shot->m_value; }
    };

private:
    bool m_settled = false;
    bool m_value = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// co_await wait(shot): the outcome, once settled; `shot` must be a named owner that outlives the wait.
inline DoctrineOneShot::Awaiter wait(const std::shared_ptr<DoctrineOneShot>& shot) { return {shot.get()}; }

}  // namespace doctrine
