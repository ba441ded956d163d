// A host that stops answering must not freeze the program: every accessibility call is
// bounded, one that runs out counts as missing, and the main thread keeps serving the
// status bar's cancel while host reads run elsewhere.
#include "FakeHost.h"
#include "host-automation/TimeBoundedAccessibility.h"
#include "platform/testing/MemoryAccessibility.h"
#include "ThreadState.h"
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace qm {
namespace {

using namespace test;

TEST(TimeBoundedAccessibility, ACallThatRunsOutIsMissingAndLaterCallsDoNotQueueBehindIt) {
    MemoryAccessibility tree;
    const auto node = tree.add(ax::role::Window);
    tree.set(node, ax::attr::Title, AxValue::string("설교 원고"));
    AnsweringAccessibility host(tree);
    TimeBoundedAccessibility bounded(host, 300ms);  // generous: a loaded machine must still answer the first read

    EXPECT_EQ(bounded.stringAttribute(tree.element(node), ax::attr::Title).optional(), QStringLiteral("설교 원고"));
    EXPECT_EQ(bounded.expiredCalls(), 0);

    host.stopAnswering();
    EXPECT_TRUE(bounded.stringAttribute(tree.element(node), ax::attr::Title).isMissing());
    EXPECT_FALSE(bounded.setAttribute(tree.element(node), ax::attr::Title, AxValue::string("x")));
    EXPECT_EQ(bounded.expiredCalls(), 2);
    EXPECT_EQ(tree.readCount(node, ax::attr::Title), 1);  // the stuck read has not reached the tree

    // Once the host answers again and the stuck call has come back, calls go through again.
    host.answerAgain();
    std::optional<QString> title;
    for (int attempt = 0; attempt < 200 && !title; ++attempt) {
        title = bounded.stringAttribute(tree.element(node), ax::attr::Title).optional();
        if (!title) std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(title, QStringLiteral("설교 원고"));
    EXPECT_TRUE(tree.writes().empty());
}

// The program lets go of a host that hung: the bounded client is destroyed while a call is
// still inside the host. Its thread must not outlive the client it calls into: the
// destruction waits until that call has come back.
TEST(TimeBoundedAccessibility, DestructionWaitsForTheCallStillInsideTheHost) {
    MemoryAccessibility tree;
    const auto node = tree.add(ax::role::Window);
    tree.set(node, ax::attr::Title, AxValue::string("설교 원고"));
    AnsweringAccessibility host(tree);
    auto bounded = std::make_unique<TimeBoundedAccessibility>(host, 300ms);
    host.stopAnswering();
    EXPECT_TRUE(bounded->stringAttribute(tree.element(node), ax::attr::Title).isMissing());

    // The host answers only once the destruction is surely waiting (or, the fault, is over).
    const pid_t destroyer = test::currentThreadId();
    std::atomic<bool> destroyed = false;
    std::thread later([&] {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!destroyed && !test::threadIsBlocked(destroyer) && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        host.answerAgain();
    });
    bounded.reset();
    destroyed = true;
    // The stuck read went through to the tree before the destruction returned.
    EXPECT_EQ(tree.readCount(node, ax::attr::Title), 1);
    later.join();
}

TEST(HostStopsAnswering, TheOperationEndsAndTheStatusBarCancelStaysUsable) {
    FakeHost host;
    host.readsOnThreadPool = true;
    host.profile.accessibilityCallTimeout = 300ms;  // long enough for a loaded machine to answer the calls before the hang
    host.hostComesForwardAfterWaits(0);
    auto& automation = host.automation();
    host.stopAnswering();

    // The status bar's cancel, handled by the main thread's event loop while the host hangs.
    bool cancelSeenDuringOperation = false;
    QObject scope;  // gone before what the timer touches, should the loop never run it
    QTimer::singleShot(0, &scope, [&] {
        cancelSeenDuringOperation = automation.isOperationRunning();
        automation.cancelCurrentOperation();
    });
    // The window cannot be read: missing, so there is no insertion point.
    EXPECT_EQ(outcomeOf(pastePlainText(automation, "본문")), "rangeUnavailable");
    EXPECT_TRUE(cancelSeenDuringOperation);
    EXPECT_TRUE(host.keys.events.empty());
    EXPECT_EQ(host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));
    EXPECT_FALSE(automation.isOperationRunning());
}

TEST(HostStopsAnswering, AHangDuringValidationStopsThePasteBeforeTheKey) {
    FakeHost host;
    host.readsOnThreadPool = true;
    host.profile.accessibilityCallTimeout = 300ms;  // long enough for a loaded machine to answer the calls before the hang
    host.hostComesForwardAfterWaits(0);
    host.duringWait(100ms, 1, [&] { host.stopAnswering(); });
    EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "본문")), "insertionPositionChanged");
    EXPECT_TRUE(host.keys.events.empty());
    EXPECT_EQ(host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));
}

}  // namespace
}  // namespace qm
