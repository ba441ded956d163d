#pragma once
// The header's refresh at every midnight of the calendar's time zone (Seoul): one wait per
// generation, restarted by every event that may have moved the clock or the day.
#include "church-calendar-engine/CCCalendarEngine.h"
#include <chrono>
#include <functional>
#include <memory>

namespace qm {

struct ChurchCalendarMidnightSchedule {
    int64_t generation = 0;
    void advance() { generation = int64_t(uint64_t(generation) + 1); }  // wraps
    bool operator==(const ChurchCalendarMidnightSchedule&) const = default;
};

// How long to wait from `now` until the next midnight in the engine's zone; at least 0.1 s.
std::chrono::milliseconds midnightWait(const CCCalendarEngine& engine, const QDateTime& now);

// A single wait that can be cancelled; a new start cancels the one before.
class MidnightTimer {
public:
    virtual ~MidnightTimer() = default;
    virtual void start(std::chrono::milliseconds wait, std::function<void()> elapsed) = 0;
    virtual void cancel() = 0;
};

// Over a precise QTimer on the calling thread.
std::unique_ptr<MidnightTimer> makeMidnightTimer();

}  // namespace qm
