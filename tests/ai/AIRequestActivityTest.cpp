// The running-request indicator: one busy span over overlapping requests, the order in
// which its fields change, and whole elapsed seconds that are never negative.
#include "ai/AIRequestActivity.h"
#include "ai/AIRequestActivitySpan.h"
#include "foundation/Async.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace qm {
namespace {

TEST(AIRequestActivity, OverlappingRequestsFormOneSpanFromFirstStartToLastEnd) {
    AIRequestActivity activity;
    const QUuid a = activity.begin(10);
    const QUuid b = activity.begin(12);
    EXPECT_EQ(activity.startedAt(), 10.0);
    activity.end(a, 15);
    EXPECT_TRUE(activity.isRunning());
    EXPECT_EQ(activity.finishedDuration(), 0.0);
    activity.end(b, 20);
    EXPECT_FALSE(activity.isRunning());
    EXPECT_EQ(activity.finishedDuration(), 10.0);
    EXPECT_EQ(activity.startedAt(), 10.0);  // kept after the span

    // Ending twice, or an id never begun, changes nothing and says nothing.
    int changed = 0;
    QObject::connect(&activity, &AIRequestActivity::changed, [&] { ++changed; });
    activity.end(b, 40);
    activity.end(QUuid::createUuid(), 50);
    EXPECT_EQ(activity.finishedDuration(), 10.0);
    EXPECT_FALSE(activity.isRunning());
    EXPECT_EQ(changed, 0);

    // The next span starts afresh.
    const QUuid c = activity.begin(30);
    EXPECT_EQ(activity.startedAt(), 30.0);
    EXPECT_EQ(activity.finishedDuration(), 0.0);
    EXPECT_TRUE(activity.isRunning());
    activity.end(c, 31.5);
    EXPECT_EQ(activity.finishedDuration(), 1.5);
}

TEST(AIRequestActivity, FieldsChangeInTheirAssignmentOrder) {
    AIRequestActivity activity;
    std::vector<std::string> order;
    QObject::connect(&activity, &AIRequestActivity::startedAtChanged, [&] { order.push_back("startedAt"); });
    QObject::connect(&activity, &AIRequestActivity::finishedDurationChanged, [&] { order.push_back("finishedDuration"); });
    QObject::connect(&activity, &AIRequestActivity::isRunningChanged, [&] { order.push_back("isRunning"); });
    QObject::connect(&activity, &AIRequestActivity::changed, [&] { order.push_back("changed"); });

    const QUuid a = activity.begin(1);
    EXPECT_EQ(order, (std::vector<std::string>{"startedAt", "finishedDuration", "isRunning", "changed"}));
    order.clear();
    const QUuid b = activity.begin(2);  // joins the running span: nothing visible changes
    activity.end(a, 3);
    EXPECT_TRUE(order.empty());
    activity.end(b, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"finishedDuration", "isRunning", "changed"}));
}

TEST(AIRequestActivity, ElapsedSecondsAreWholeAndNeverNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double start;
        std::optional<double> end;  // none: still running
        double now;
        qint64 expected;
    } rows[] = {
        {"running 59.9 s", 100.0, std::nullopt, 159.9, 59},
        {"running exactly 1 s", 100.0, std::nullopt, 101.0, 1},
        {"running, now before the start", 100.0, std::nullopt, 99.0, 0},
        {"running, now not a number", 100.0, std::nullopt, nan, 0},
        {"finished after 2.5 s", 100.0, 102.5, 500.0, 2},
        {"finished with an end before the start", 100.0, 90.0, 500.0, 0},
        {"finished with an end that is not a number", 100.0, nan, 500.0, 0},
        {"started at a time that is not a number", nan, std::nullopt, 5.0, 0},
    };
    for (const auto& row : rows) {
        AIRequestActivity activity;
        const QUuid id = activity.begin(row.start);
        if (row.end) activity.end(id, *row.end);
        EXPECT_EQ(activity.elapsedSeconds(row.now), row.expected) << row.name;
        EXPECT_FALSE(std::isnan(activity.finishedDuration())) << row.name;
    }
    EXPECT_EQ(AIRequestActivity().elapsedSeconds(42), 0);  // nothing ever ran
}

// A clock the test moves by hand.
class ActivityTestClock final : public Clock {
public:
    QDateTime now() const override { return {}; }
    double uptime() const override { return seconds; }
    double seconds = 0;
};

TEST(AIRequestActivitySpan, EndsOnEveryWayOutOfItsScope) {
    AIRequestActivity activity;
    ActivityTestClock clock;

    // A failure thrown while the span is held.
    clock.seconds = 5;
    EXPECT_THROW(
        {
            const AIRequestActivitySpan span(activity, clock);
            EXPECT_TRUE(activity.isRunning());
            clock.seconds = 7.5;
            throw std::runtime_error("request failed");
        },
        std::runtime_error);
    EXPECT_FALSE(activity.isRunning());
    EXPECT_EQ(activity.finishedDuration(), 2.5);

    // A coroutine that fails after a suspension ends its span when it fails.
    clock.seconds = 10;
    auto failing = [&]() -> Task<void> {
        const AIRequestActivitySpan span(activity, clock);
        RealSleeper sleeper;
        co_await sleeper.sleep(std::chrono::milliseconds(1));
        clock.seconds = 14;
        throw std::runtime_error("answer refused");
    };
    EXPECT_THROW(waitFor(failing()), std::runtime_error);
    EXPECT_FALSE(activity.isRunning());
    EXPECT_EQ(activity.finishedDuration(), 4.0);

    // Two spans overlap into one: the indicator stops only when the second ends.
    clock.seconds = 20;
    {
        const AIRequestActivitySpan outer(activity, clock);
        {
            const AIRequestActivitySpan inner(activity, clock);
            clock.seconds = 21;
        }
        EXPECT_TRUE(activity.isRunning());
        clock.seconds = 23;
    }
    EXPECT_FALSE(activity.isRunning());
    EXPECT_EQ(activity.finishedDuration(), 3.0);
}

}  // namespace
}  // namespace qm
