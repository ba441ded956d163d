#pragma once
// Session-wide counts of keyboard and mouse events by type, from XInput2 raw events on the
// root window, so a caller can tell whether the user typed or clicked in the meantime.
// Keys this program posts itself are announced first (expectOwnKey) and left out of the
// count, or every copy key would look like the user typing; synthetic input of any other
// client (xdotool, a remote desktop) counts like the user's. A thread with its own X
// connection does the counting from construction until destruction.
#include "platform/KeyEvents.h"
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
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
    // The next synthetic press (down) or release of this X key code is the program's own.
    // An announcement that no event answers within two seconds lapses.
    void expectOwnKey(int keycode, bool down);

private:
    struct OwnKey {
        int keycode;
        bool down;
        std::chrono::steady_clock::time_point lapses;
    };
    // True when the event answers an announcement (which it then uses up).
    bool isOwnKey(int sourceDevice, int keycode, bool down);

    void run(void* display, int opcode);
    void count(InputEventType type) { m_counts[static_cast<size_t>(type)].fetch_add(1, std::memory_order_relaxed); }

    std::array<std::atomic<uint32_t>, kInputEventTypeCount> m_counts{};
    std::set<int> m_syntheticDevices;  // the server's XTest devices
    std::mutex m_ownMutex;
    std::deque<OwnKey> m_ownKeys;
    std::atomic<bool> m_stop{false};
    bool m_counting = false;
    int m_wakeFd[2] = {-1, -1};
    std::thread m_thread;
};

}  // namespace qm
