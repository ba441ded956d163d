#pragma once
// Session-wide counts of keyboard and mouse events by type, from XInput2 raw events on the
// root window, so a caller can tell whether the user typed or clicked in the meantime.
// Synthetic events (XTest) are counted too, as the session sees them. A thread with its own
// X connection does the counting from construction until destruction.
#include "platform/KeyEvents.h"
#include <atomic>
#include <memory>
#include <thread>

namespace qm {

class XInputCounters {
public:
    XInputCounters();  // without an X server or XInput 2 the counters stay at zero
    ~XInputCounters();
    XInputCounters(const XInputCounters&) = delete;
    XInputCounters& operator=(const XInputCounters&) = delete;

    bool isCounting() const { return m_counting; }
    InputCounters counters() const;

private:
    void run(void* display, int opcode);
    void count(InputEventType type) { m_counts[static_cast<size_t>(type)].fetch_add(1, std::memory_order_relaxed); }

    std::array<std::atomic<uint32_t>, kInputEventTypeCount> m_counts{};
    std::atomic<bool> m_stop{false};
    bool m_counting = false;
    int m_wakeFd[2] = {-1, -1};
    std::thread m_thread;
};

}
