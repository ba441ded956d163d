// The doubles other areas build their tests on: they must record and script faithfully.
#include "platform/AccessibilityTrust.h"
#include "platform/Clock.h"
#include "platform/KeyEvents.h"
#include "platform/RunningApps.h"
#include "platform/SecretStore.h"
#include "platform/UrlOpener.h"
#include "platform/testing/FakeAccessibilityTrust.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeKeyEvents.h"
#include "platform/testing/FakeRunningApps.h"
#include "platform/testing/FakeUrlOpener.h"
#include "platform/testing/MemorySecretStore.h"

#include <gtest/gtest.h>

using namespace qm;

TEST(FakeRunningApps, ActivationBecomesFrontmostAfterScriptedChecks) {
    FakeRunningApps desktop;
    desktop.apps = {{101, "kr.example.host", "host", "스크리벨", "Host", false, false},
                    {1, "kr.quillmere.Quillmere", "quillmere", "퀼미어", "Quillmere", false, false}};
    desktop.frontmost = 1;
    // The number of frontmost checks that still give the old application after an accepted
    // activation.
    desktop.activationTakesChecks = 3;

    EXPECT_TRUE(desktop.isOwnAppActive());
    EXPECT_TRUE(desktop.activate(101));
    std::vector<std::optional<int64_t>> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(desktop.frontmostPid());
    // With three checks to wait, the first three calls answer 1 and the fourth is the first to
    // answer 101. Asking is what moves the script on, not time.
    EXPECT_EQ(seen, (std::vector<std::optional<int64_t>>{1, 1, 1, 101, 101}));
    EXPECT_EQ(desktop.activationRequests, std::vector<int64_t>{101});
    // Both entries were set up as inactive, so the flag is worked out from the frontmost process
    // when the list is asked for.
    EXPECT_TRUE(desktop.applications()[0].isActive);
    EXPECT_FALSE(desktop.applications()[1].isActive);
}

TEST(FakeRunningApps, RefusedOrNeverCompletingActivation) {
    struct Row {
        bool accept;
        int takes;
        std::optional<int64_t> frontAfter;
    };
    // In turn: a refused activation, one accepted but never completed (-1), and one complete at
    // the first check (0). Only the last brings 7 to the front.
    for (const Row& row : {Row{false, 0, 1}, Row{true, -1, 1}, Row{true, 0, 7}}) {
        FakeRunningApps desktop;
        desktop.frontmost = 1;
        desktop.acceptActivation = row.accept;
        desktop.activationTakesChecks = row.takes;
        EXPECT_EQ(desktop.activate(7), row.accept);
        // Twenty checks give a late activation ample chance to show. With the one below that makes
        // the 21 counted.
        for (int i = 0; i < 20; ++i) desktop.frontmostPid();
        EXPECT_EQ(desktop.frontmostPid(), row.frontAfter);
        EXPECT_EQ(desktop.frontmostChecks, 21);
    }
}

TEST(FakeKeyEvents, PressRecordsDownThenUpWithTheSameFlags) {
    FakeKeyEvents keys;
    ASSERT_TRUE(keys.press(101, key_codes::v, modifier_flags::command));
    // The key code for v is 9 and the command flag is 0x100000. The flag stays set on the key-up
    // as well.
    EXPECT_EQ(keys.events, (std::vector<KeyEvent>{{101, 9, true, 0x100000}, {101, 9, false, 0x100000}}));
    keys.failPosting = true;
    EXPECT_FALSE(keys.press(101, key_codes::c, modifier_flags::command));
    // A failed press leaves no half-recorded pair: the two events are those of the first press.
    EXPECT_EQ(keys.events.size(), 2u);
}

TEST(FakeKeyEvents, HeldKeysAndUserInputAreVisible) {
    FakeKeyEvents keys;
    EXPECT_FALSE(keys.anyKeyDown());
    keys.keysDown = {56};  // a shift key held
    EXPECT_TRUE(keys.anyKeyDown());
    keys.keysDown = {200};  // outside 0 ... 127 is not checked
    EXPECT_FALSE(keys.anyKeyDown());

    const InputCounters before = keys.inputCounters();
    // Runs for each posted event, so input by the user can be made to fall in the middle of a
    // press.
    keys.onPost = [&](const KeyEvent&) { keys.userInput(InputEventType::ScrollWheel); };
    keys.press(5, key_codes::c, modifier_flags::command);
    const InputCounters after = keys.inputCounters();
    EXPECT_NE(before, after);
    // One press posts a down and an up, so the hook ran twice and the scroll counter went from 0
    // to 2.
    EXPECT_EQ(after[size_t(InputEventType::ScrollWheel)], 2u);
}

TEST(FakeAccessibilityTrust, RecordsWhetherItPrompted) {
    FakeAccessibilityTrust trust;
    trust.trusted = false;
    EXPECT_FALSE(trust.isTrusted(false));
    EXPECT_FALSE(trust.isTrusted(true));
    // The argument of each call is kept in order, so a test can prove that a silent check did not
    // prompt.
    EXPECT_EQ(trust.prompts, (std::vector<bool>{false, true}));
}

TEST(MemorySecretStore, StoresReadsRemovesAndFailsWhenLocked) {
    MemorySecretStore store;
    EXPECT_EQ(store.contains("svc", "acct"), SecretStatus::NotFound);
    EXPECT_EQ(store.store("svc", "acct", "sk-123"), SecretStatus::Success);
    EXPECT_EQ(store.contains("svc", "acct"), SecretStatus::Success);
    const auto read = store.read("svc", "acct");
    EXPECT_EQ(read.status, SecretStatus::Success);
    EXPECT_EQ(read.secret, QByteArray("sk-123"));
    EXPECT_EQ(store.read("svc", "other").status, SecretStatus::NotFound);

    store.unavailable = true;
    // Unavailable is kept apart from NotFound, so a caller does not take a locked store for a
    // missing secret.
    EXPECT_EQ(store.read("svc", "acct").status, SecretStatus::Unavailable);
    EXPECT_TRUE(store.read("svc", "acct").secret.isEmpty());
    EXPECT_EQ(store.remove("svc", "acct"), SecretStatus::Unavailable);
    store.unavailable = false;
    // Success here shows that the remove refused while locked left the entry in place. The next
    // remove then finds nothing.
    EXPECT_EQ(store.remove("svc", "acct"), SecretStatus::Success);
    EXPECT_EQ(store.remove("svc", "acct"), SecretStatus::NotFound);
    // The call log must not carry the secret's value, since a failing test could print it.
    for (const auto& [call, label] : store.calls) EXPECT_FALSE(label.contains("sk-123"));
}

TEST(FakeUrlOpener, RecordsEveryRequest) {
    FakeUrlOpener opener;
    opener.accepts = false;
    EXPECT_FALSE(opener.open(QUrl("https://example.org/a")));
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile("/tmp")));
    // Refused requests are recorded too, in the order they came.
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[1].toLocalFile(), "/tmp");
}

TEST(Clock, FakeAdvancesBothTimesAndSystemUptimeNeverGoesBack) {
    FakeClock fake;
    const QDateTime start = fake.now();
    fake.advance(1.5);
    EXPECT_EQ(start.msecsTo(fake.now()), 1500);
    // The fake's uptime starts at 1000 seconds, and the same 1.5 seconds move the date by 1500 ms.
    EXPECT_DOUBLE_EQ(fake.uptime(), 1001.5);

    auto clock = makeSystemClock();
    const double a = clock->uptime();
    const double b = clock->uptime();
    // Two quick readings may be equal, so only going backwards is an error.
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0);
    EXPECT_EQ(clock->now().timeSpec(), Qt::UTC);
}
