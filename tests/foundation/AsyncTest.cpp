#include "foundation/Async.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace qm;
using namespace std::chrono_literals;

namespace {

struct WorkFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QThread* mainThread() { return QCoreApplication::instance()->thread(); }

// The test thread runs QCoro::waitFor's event loop, like the application's main loop.
TEST(Async, RunDetachedWorksOffTheMainThreadAndResumesOnIt) {
    // Finished at once, and finished only once the main thread's loop has run meanwhile.
    for (bool waitForTheLoop : {false, true}) {
        QThread* worker = nullptr;
        QThread* resumedOn = nullptr;
        std::atomic<bool> loopRanMeanwhile = false;
        QObject scope;  // drops the timer if the loop never ran in this round
        QTimer::singleShot(0, &scope, [&] { loopRanMeanwhile = true; });
        auto task = [&]() -> Task<int> {
            const int v = co_await runDetached([&] {
                worker = QThread::currentThread();
                const auto end = std::chrono::steady_clock::now() + 10s;
                while (waitForTheLoop && !loopRanMeanwhile && std::chrono::steady_clock::now() < end)
                    std::this_thread::yield();
                return 41;
            });
            resumedOn = QThread::currentThread();
            co_return v + 1;
        };
        EXPECT_EQ(waitFor(task()), 42);
        EXPECT_NE(worker, nullptr);
        EXPECT_NE(worker, mainThread());
        EXPECT_EQ(resumedOn, mainThread());
        if (waitForTheLoop) {
            EXPECT_TRUE(loopRanMeanwhile);  // the main thread was not blocked
        }
    }
}

// Resumes on whichever thread awaited, not on the main thread by accident.
TEST(Async, RunDetachedResumesOnTheAwaitingThreadsOwnLoop) {
    QThread other;
    other.start();
    QObject anchor;
    anchor.moveToThread(&other);
    std::atomic<QThread*> startedOn{nullptr}, resumedOn{nullptr}, worker{nullptr};
    std::atomic<bool> done{false};
    // The coroutine's closure must outlive it, so it lives here rather than inline.
    auto body = [&]() -> Task<void> {
        startedOn = QThread::currentThread();
        co_await runDetached([&] {
            worker = QThread::currentThread();
            std::this_thread::sleep_for(20ms);
        });
        resumedOn = QThread::currentThread();
        done = true;
    };
    QMetaObject::invokeMethod(&anchor, [&] { body(); });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 5000) QThread::msleep(5);
    other.quit();
    other.wait();
    ASSERT_TRUE(done);
    EXPECT_EQ(startedOn.load(), &other);
    EXPECT_EQ(resumedOn.load(), &other);
    EXPECT_NE(worker.load(), &other);
    EXPECT_NE(worker.load(), mainThread());
}

// Work that is already done when it is awaited is still taken up through the event loop:
// the caller that started it gets control back first (a data load begun and then cancelled
// by the same caller must never have finished in between).
TEST(Async, AFinishedFutureIsTakenUpThroughTheEventLoop) {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    const QFuture<void> done = promise.future();
    ASSERT_TRUE(done.isFinished());
    bool continued = false;
    auto runner = [&]() -> Task<void> {
        detail::LoopResumption<void> resumption{done};
        co_await resumption;
        continued = true;
    };
    Task<void> running = runner();
    EXPECT_FALSE(continued);
    waitFor(std::move(running));
    EXPECT_TRUE(continued);
}

// The same through runDetached with work that ends at once, many times over.
TEST(Async, RunDetachedNeverContinuesBeforeItsCallerRegainsControl) {
    for (int i = 0; i < 200; ++i) {
        bool continued = false;
        auto runner = [&]() -> Task<void> {
            co_await runDetached([] {});
            continued = true;
        };
        Task<void> running = runner();
        ASSERT_FALSE(continued) << i;
        waitFor(std::move(running));
        ASSERT_TRUE(continued) << i;
    }
}

TEST(Async, RunDetachedRethrowsTheWorkersOwnException) {
    auto task = []() -> Task<QString> {
        try {
            co_await runDetached([]() -> int { throw WorkFailed("disk full"); });
        } catch (const WorkFailed& e) {
            co_return QString::fromUtf8(e.what()) + (QThread::currentThread() == mainThread() ? " on main" : "");
        }
        co_return QString("not thrown");
    };
    EXPECT_EQ(waitFor(task()), "disk full on main");

    auto voidTask = []() -> Task<void> { co_await runDetached([] { throw WorkFailed("void"); }); };
    EXPECT_THROW(waitFor(voidTask()), WorkFailed);
}

TEST(Async, RunDetachedMovesResultsAndAcceptsMoveOnlyWork) {
    auto payload = std::make_unique<int>(5);
    auto task = [&]() -> Task<std::unique_ptr<int>> {
        auto work = [p = std::move(payload)]() mutable {  // named: see the note in Async.h
            *p += 1;
            return std::move(p);
        };
        co_return co_await runDetached(std::move(work));
    };
    auto result = waitFor(task());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 6);
}

// Every copy of the work is destroyed exactly once, whichever thread drops it last.
TEST(Async, RunDetachedReleasesCapturedStateExactlyOnce) {
    auto shared = std::make_shared<QString>("주일");
    auto task = [&]() -> Task<int> {
        auto work = [shared] { return int(shared->size()); };
        co_return co_await runDetached(std::move(work));
    };
    for (int i = 0; i < 20; ++i) EXPECT_EQ(waitFor(task()), 2);
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(Async, CancellationIsSharedByCopiesAndSeenAcrossThreads) {
    CancellationToken token;
    const CancellationToken copy = token;
    EXPECT_FALSE(copy.isCancelled());
    auto task = [copy]() -> Task<int> {
        auto work = [copy] {  // named: see the note in Async.h
            int spins = 0;
            while (!copy.isCancelled() && spins < 5000) {
                std::this_thread::sleep_for(1ms);
                ++spins;
            }
            return spins;
        };
        co_return co_await runDetached(std::move(work));
    };
    QTimer::singleShot(20, [token] { token.cancel(); });
    EXPECT_LT(waitFor(task()), 5000);
    EXPECT_TRUE(token.isCancelled());
    EXPECT_FALSE(CancellationToken().isCancelled());
}

TEST(Async, RealSleeperWaitsWithoutBlockingTheLoop) {
    RealSleeper sleeper;
    // A timer that falls due before the sleep's own fires while the sleep is still under way:
    // the loop ran meanwhile. Qt delivers overdue timers in the order they fall due, so this
    // holds however late a starved machine gets round to them.
    bool slept = false;
    int ticksWhileSleeping = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!slept) ++ticksWhileSleeping;
    });
    ticker.start(1);
    QElapsedTimer clock;
    clock.start();
    auto sleepThenMark = [&]() -> Task<void> {  // named: it outlives the call (see Async.h)
        co_await sleeper.sleep(60ms);
        slept = true;
    };
    Task<void> sleeping = sleepThenMark();
    EXPECT_FALSE(slept);  // the call itself did not block
    waitFor(std::move(sleeping));
    EXPECT_TRUE(slept);
    EXPECT_GE(clock.elapsed(), 60);  // never early
    EXPECT_GE(ticksWhileSleeping, 1);
    waitFor(sleeper.sleep(0ms));
}

TEST(Async, VirtualSleeperRecordsWaitsInVirtualTime) {
    VirtualSleeper sleeper;
    std::vector<std::pair<size_t, std::chrono::milliseconds>> seen;
    sleeper.onSleep = [&](size_t index, std::chrono::milliseconds d) {
        seen.emplace_back(index, sleeper.now());
        EXPECT_EQ(d, sleeper.waits().back());
    };
    Sleeper& s = sleeper;
    auto task = [&]() -> Task<void> {
        co_await s.sleep(1h);
        co_await s.sleep(250ms);
        co_await s.sleep(0ms);
    };
    auto running = task();
    EXPECT_TRUE(running.isReady());  // over before any event is delivered: no real time passed
    waitFor(std::move(running));
    EXPECT_EQ(sleeper.waits(), (std::vector<std::chrono::milliseconds>{1h, 250ms, 0ms}));
    EXPECT_EQ(sleeper.now(), 1h + 250ms);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(size_t(0), std::chrono::milliseconds(1h)));
    EXPECT_EQ(seen[1].first, 1u);
    EXPECT_EQ(seen[2].second, 1h + 250ms);
}

}  // namespace
