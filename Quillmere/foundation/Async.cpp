/*
 * The real sleeper suspends on a timer held in its own coroutine frame, with negative waits
 * clamped to zero; the virtual one records the wait, advances its clock and finishes without
 * suspending.
 */
#include "foundation/Async.h"

#include <QCoroTimer>
#include <QTimer>

namespace qm {

Task<void> RealSleeper::sleep(std::chrono::milliseconds d) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
    timer.setSingleShot(true);
    timer.start(std::max(d, std::chrono::milliseconds(0)));
    co_await timer;
}

Task<void> VirtualSleeper::sleep(std::chrono::milliseconds d) {
    const size_t index = m_waits.size();
    m_waits.push_back(d);
    m_now += d;
    if (onSleep) onSleep(index, d);
    co_return;
}

}  // namespace qm
