/*
 * Works out the wait until the engine's next refresh and supplies a one-shot timer that runs a
 * callback after such a wait. The timer does not rearm itself, so the caller computes a new wait
 * and calls start again for each further midnight.
 */
#include "church-calendar/ChurchCalendarMidnightSchedule.h"

#include <QTimer>

namespace qm {

std::chrono::milliseconds midnightWait(const CCCalendarEngine& engine, const QDateTime& now) {
    const qint64 until = now.msecsTo(engine.nextRefreshDate(now));
    // A refresh 40 ms away, or one already past, still waits 100 ms.
    return std::chrono::milliseconds(std::max<qint64>(until, 100));
}

namespace {

class QtMidnightTimer : public MidnightTimer {
public:
    QtMidnightTimer() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback is moved out before it runs, so it may call start from within without
            // its replacement being lost.
            if (auto elapsed = std::exchange(m_elapsed, {})) elapsed();
        });
    }
    void start(std::chrono::milliseconds wait, std::function<void()> elapsed) override {
        m_elapsed = std::move(elapsed);
        m_timer.start(wait);
    }
    void cancel() override {
        m_timer.stop();
        m_elapsed = {};
    }

private:
    QTimer m_timer;
    std::function<void()> m_elapsed;
};

}  // namespace

std::unique_ptr<MidnightTimer> makeMidnightTimer() { return std::make_unique<QtMidnightTimer>(); }

}  // namespace qm
