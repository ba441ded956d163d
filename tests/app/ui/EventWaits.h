#pragma once
// Waiting on the event loop in widget tests: for a condition, for a while, for activation.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <functional>
#include <limits>
#include <memory>

namespace qm::test {

inline bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

namespace detail {
class QueueMarker : public QObject {
public:
    bool reached = false;

protected:
    void customEvent(QEvent*) override { reached = true; }
};
}  // namespace detail

// Delivers every event already posted to this thread, repaint requests (posted at low
// priority) included: a marker posted now at a lower priority still arrives behind them.
inline bool deliverQueued(int ms = 10000) {
    detail::QueueMarker marker;  // its event goes with it if the wait gives up
    QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), std::numeric_limits<int>::min() / 2);
    return waitUntil([&] { return marker.reached; }, ms);
}

// Lets work already handed to the global thread pool finish, and its results reach the
// coroutines waiting for them on this thread; work a result starts gets the next round.
// False when the work did not finish in time.
inline bool settleBackgroundWork(int ms = 10000) {
    for (int round = 0; round < 3; ++round) {
        if (!QThreadPool::globalInstance()->waitForDone(ms) || !deliverQueued(ms)) return false;
    }
    return true;
}

// Runs `check` from a timer due `ms` from now. Timers fire in the order they fall due, so it
// runs after every timer of the code under test due before then (started before this call)
// and before any due later, however slow the machine. False when it did not run in time.
inline bool atTimer(int ms, const std::function<void()>& check, int limit = 10000) {
    if (!deliverQueued(limit)) return false;  // what posted events start is running
    bool ran = false;
    // Coarse timers (two seconds and longer) may fire up to 5 % late.
    const int due = ms + (ms >= 2000 ? ms / 20 : 0) + 1;
    QTimer timer;  // gone with this call: never fires into a finished test
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        if (check) check();
    });
    timer.start(due);
    return waitUntil([&] { return ran; }, due + limit);
}

// Lets every delay of up to `ms` started before this call run out, and what it set going
// that is posted arrive. For showing that such a delay did not lead to something.
inline bool passTimersDueWithin(int ms, int limit = 10000) {
    return atTimer(ms, {}, limit) && deliverQueued(limit);
}

inline void pump(int ms) {
    waitUntil([] { return false; }, ms);
}

// Makes the window the key window of the (offscreen) application.
inline bool activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return waitUntil([&] {
        return window.isActiveWindow() && QGuiApplication::focusWindow() == window.windowHandle();
    });
}

}  // namespace qm::test
