/*
 * Turns XInput2 raw events into totals per type that other threads can read. The constructor opens
 * the X connection, notes the XTest devices, selects the events and hands the connection to a
 * thread, which reads it until told to stop and then closes it. A key event that answers an
 * announced own key is dropped; other events raise an atomic counter, which counters() reads
 * without a lock. The destructor sets the stop flag, wakes the thread through a pipe and joins it
 * before closing the pipe.
 */
#include "platform/linux/XInputCounters.h"
#include <QByteArray>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace qm {

XInputCounters::XInputCounters() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;  // raw events reach root-window selections from 2.1 on
    // The pipe comes last, so it exists only when the X side is usable; on failure no thread
    // starts and isCounting() stays false.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || ::pipe(m_wakeFd) != 0) {
        XCloseDisplay(display);
        return;
    }
    int deviceCount = 0;
    // Filled before the thread starts and only read afterwards, so the set needs no lock of its
    // own.
    if (XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &deviceCount)) {
        for (int i = 0; i < deviceCount; ++i)
            if (devices[i].name && QByteArray(devices[i].name).contains("XTEST")) m_syntheticDevices.insert(devices[i].deviceid);
        XIFreeDeviceInfo(devices);
    }
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    for (int type : {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease, XI_RawMotion})
        XISetMask(mask, type);
    XIEventMask events{XIAllMasterDevices, static_cast<int>(sizeof(mask)), mask};
    XISelectEvents(display, DefaultRootWindow(display), &events, 1);
    // Waits until the server has handled the selection, so input is being reported by the time the
    // constructor returns.
    XSync(display, False);
    m_counting = true;
    m_thread = std::thread([this, display, opcode] { run(display, opcode); });
}

XInputCounters::~XInputCounters() {
    // Set before the byte is written, so the thread finds the flag up when poll wakes.
    m_stop = true;
    if (m_wakeFd[1] >= 0) [[maybe_unused]]
        auto n = ::write(m_wakeFd[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_wakeFd)
        if (fd >= 0) ::close(fd);
}

InputCounters XInputCounters::counters() const {
    InputCounters out{};
    // Each counter is read on its own; the array is not a snapshot of one instant.
    for (size_t i = 0; i < out.size(); ++i) out[i] = m_counts[i].load(std::memory_order_relaxed);
    return out;
}

void XInputCounters::expectOwnKey(int keycode, bool down) {
    std::lock_guard lock(m_ownMutex);
    // Equal lifetimes, stamped under the lock, keep the queue in order of expiry, so isOwnKey can
    // drop lapsed entries from the front alone.
    m_ownKeys.push_back({keycode, down, std::chrono::steady_clock::now() + std::chrono::seconds(2)});
}

bool XInputCounters::isOwnKey(int sourceDevice, int keycode, bool down) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_ownMutex);
    while (!m_ownKeys.empty() && m_ownKeys.front().lapses < now) m_ownKeys.pop_front();
    // The same key code from a real keyboard counts as the user's and leaves the announcement for
    // the XTest event still to come.
    if (!m_syntheticDevices.count(sourceDevice)) return false;
    for (auto it = m_ownKeys.begin(); it != m_ownKeys.end(); ++it) {
        if (it->keycode == keycode && it->down == down) {
            m_ownKeys.erase(it);
            return true;
        }
    }
    return false;
}

void XInputCounters::run(void* d, int opcode) {
    Display* display = static_cast<Display*>(d);
    // Modifier keys change the flags rather than typing.
    std::set<int> modifierCodes;
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        // Eight modifiers with max_keypermod slots each; a zero slot is empty.
        for (int i = 0; i < 8 * map->max_keypermod; ++i)
            if (map->modifiermap[i]) modifierCodes.insert(map->modifiermap[i]);
        XFreeModifiermap(map);
    }
    std::set<int> buttonsHeld;
    auto button = [](int b, InputEventType left, InputEventType right, InputEventType other) {
        return b == 1 ? left : b == 3 ? right
                                      : other;
    };
    while (!m_stop) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wakeFd[0], POLLIN, 0}};
        // Xlib may already hold events in its own queue, which poll on the socket cannot see, so
        // the thread waits only when that queue is empty.
        if (!XPending(display) && ::poll(fds, 2, -1) <= 0) continue;
        while (!m_stop && XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
            XGenericEventCookie* cookie = &ev.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            switch (cookie->evtype) {
            case XI_RawKeyPress:
                if (isOwnKey(raw->sourceid, raw->detail, true)) break;
                count(modifierCodes.count(raw->detail) ? InputEventType::FlagsChanged : InputEventType::KeyDown);
                break;
            case XI_RawKeyRelease:
                if (isOwnKey(raw->sourceid, raw->detail, false)) break;
                count(modifierCodes.count(raw->detail) ? InputEventType::FlagsChanged : InputEventType::KeyUp);
                break;
            case XI_RawButtonPress:
                // Buttons 4 to 7 are scroll steps, each a press and a release; counting the press
                // alone gives one per step.
                if (raw->detail >= 4 && raw->detail <= 7) {
                    count(InputEventType::ScrollWheel);
                } else {
                    buttonsHeld.insert(raw->detail);
                    count(button(raw->detail, InputEventType::LeftMouseDown, InputEventType::RightMouseDown,
                                 InputEventType::OtherMouseDown));
                }
                break;
            case XI_RawButtonRelease:
                if (raw->detail < 4 || raw->detail > 7) {
                    buttonsHeld.erase(raw->detail);
                    count(button(raw->detail, InputEventType::LeftMouseUp, InputEventType::RightMouseUp,
                                 InputEventType::OtherMouseUp));
                }
                break;
            case XI_RawMotion:
                // The lowest held button names the drag: with 1 and 3 held, motion counts as a
                // left drag. Motion with no button held is not counted.
                if (!buttonsHeld.empty())
                    count(button(*buttonsHeld.begin(), InputEventType::LeftMouseDragged,
                                 InputEventType::RightMouseDragged, InputEventType::OtherMouseDragged));
                break;
            }
            // The breaks above leave only the switch, so the data of a skipped own key is freed
            // here too.
            XFreeEventData(display, cookie);
        }
    }
    XCloseDisplay(display);
}

}  // namespace qm
