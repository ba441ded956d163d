#pragma once
// For tests whose callbacks run on a child process's reader thread.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace qm::test {

// Held by every callback handed over: once no copy of the token is left, the callbacks have
// been let go and no call of one is under way (one may still end after the child stopped).
class CallbackHold {
public:
    std::shared_ptr<int> token() const { return m_token; }
    // Drops this side's hold and waits, within the limit, until no callback holds one.
    bool released(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        m_token.reset();
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_watch.expired() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_watch.expired();
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::weak_ptr<int> m_watch = m_token;
};

// True once the process is reaped (not merely a zombie), within five seconds.
inline bool waitUntilGone(long long pid) {
    for (int i = 0; i < 500; ++i) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace qm::test
