#pragma once
// Waiting on the event loop in widget tests: for a condition, for a while, for activation.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QWindow>
#include <QWidget>
#include <functional>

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

// Lets work already handed to the global thread pool finish, and its results reach the
// coroutines waiting for them on this thread. False when the work did not finish in time.
inline bool settleBackgroundWork(int ms = 10000) {
    const bool finished = QThreadPool::globalInstance()->waitForDone(ms);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return finished;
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
