// RunningApps over EWMH and KeyEvents over XTest against test hosts on the virtual desktop.
#include "DesktopSession.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyEvents.h"
#include "platform/linux/XTestKeyboard.h"
#include <X11/keysym.h>
#include <QCoreApplication>
#include <thread>
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

class X11BackendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString reason = desktopUnavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_lock.emplace();
    }
    void start(TestHost& host, const TestHostOptions& options = {}) {
        const auto error = host.start(options);
        ASSERT_FALSE(error) << error->toStdString();
    }
    void activate(RunningApps& apps, const TestHost& host) {
        ASSERT_TRUE(pumpUntil([&] { return apps.activate(host.pid()); }, 15s)) << "no window to activate";
        ASSERT_TRUE(pumpUntil([&] { return apps.frontmostPid() == host.pid(); }, 10s));
    }
    std::optional<DesktopLock> m_lock;
};

}  // namespace

TEST_F(X11BackendsTest, RunningAppsListsActivatesAndReportsTheFrontmostHost) {
    TestHost first, second;
    start(first);
    start(second);
    X11RunningApps apps;
    EXPECT_EQ(apps.ownPid(), ::getpid());
    for (TestHost* host : {&first, &second, &first}) {
        activate(apps, *host);
        const auto list = apps.applications();
        int listed = 0;
        for (const RunningApp& app : list) {
            if (app.pid != first.pid() && app.pid != second.pid()) continue;
            ++listed;
            EXPECT_EQ(app.processName, "quillmere_test_") << "the kernel keeps 15 bytes of the name";
            EXPECT_EQ(app.identifier, app.processName);
            EXPECT_EQ(app.localizedName, QString::fromUtf8("테스트 문서"));
            EXPECT_FALSE(app.windowClass.isEmpty());
            EXPECT_EQ(app.isActive, app.pid == host->pid());
            EXPECT_FALSE(app.isTerminated);
        }
        EXPECT_EQ(listed, 2);
    }
    EXPECT_FALSE(apps.activate(999999)) << "no window belongs to that process";
    EXPECT_FALSE(apps.isOwnAppActive());
}

TEST_F(X11BackendsTest, KeyEventsPasteCopyAndEditInTheActiveHostOnly) {
    TestHost host;
    start(host);
    X11RunningApps apps;
    XTestKeyEvents keys;
    activate(apps, host);
    const InputCounters before = keys.inputCounters();

    QGuiApplication::clipboard()->setText(QString::fromUtf8("은혜로다"));
    ASSERT_TRUE(keys.press(host.pid(), key_codes::v, modifier_flags::command));
    EXPECT_EQ(host.waitForEditorText([](const QString& t) { return !t.isEmpty(); }), QString::fromUtf8("은혜로다"));
    EXPECT_EQ(keys.modifierFlags(), 0u) << "Control is released with the key";
    EXPECT_FALSE(keys.anyKeyDown());

    // Shift+Left selects the last syllable, Command+C copies it, Delete removes it.
    ASSERT_TRUE(keys.press(host.pid(), key_codes::leftArrow, modifier_flags::shift));
    ASSERT_TRUE(keys.press(host.pid(), key_codes::c, modifier_flags::command));
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == QString::fromUtf8("다"); }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(keys.press(host.pid(), key_codes::deleteKey, 0));
    EXPECT_EQ(host.waitForEditorText([](const QString& t) { return t.size() == 3; }), QString::fromUtf8("은혜로"));

    // Another process's pid: nothing is typed anywhere.
    EXPECT_FALSE(keys.press(host.pid() + 1000000, key_codes::v, modifier_flags::command));
    EXPECT_FALSE(keys.press(host.pid(), 10, 0)) << "a key code without a keysym";
    EXPECT_EQ(host.waitForEditorText([](const QString&) { return true; }, 1s), QString::fromUtf8("은혜로"));

    // Our own keys are left out of the session's counts (a copy key must not look like the
    // user typing); a key of another X client counts like the user's. The server delivers
    // that key after all of ours, so once it is counted ours would have been too.
    auto other = XTestKeyboard::open();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->sendKey(XK_Shift_L, true));
    ASSERT_TRUE(other->sendKey(XK_Shift_L, false));
    InputCounters expected = before;
    expected[size_t(InputEventType::FlagsChanged)] += 2;
    EXPECT_TRUE(pumpUntil([&] {
        return keys.inputCounters()[size_t(InputEventType::FlagsChanged)] >= expected[size_t(InputEventType::FlagsChanged)];
    },
                          5s))
        << "another client's Shift";
    EXPECT_EQ(keys.inputCounters(), expected) << "the program's own keys are not counted";
}

// A key pressed in one host and released after another came in front: the release goes
// out all the same, so neither the key nor Control stays held.
TEST_F(X11BackendsTest, AKeyIsReleasedAfterAnotherWindowCameInFront) {
    TestHost first, second;
    start(first);
    start(second);
    X11RunningApps apps;
    XTestKeyEvents keys;
    activate(apps, first);
    ASSERT_TRUE(keys.post({first.pid(), key_codes::c, true, modifier_flags::command}));
    ASSERT_EQ(keys.modifierFlags(), modifier_flags::control) << "Control is held with the key";
    activate(apps, second);
    EXPECT_TRUE(keys.post({first.pid(), key_codes::c, false, modifier_flags::command}));
    EXPECT_EQ(keys.modifierFlags(), 0u);
    EXPECT_FALSE(keys.anyKeyDown());
    // A key-down for the host behind is still refused.
    EXPECT_FALSE(keys.post({first.pid(), key_codes::c, true, modifier_flags::command}));
    EXPECT_EQ(keys.modifierFlags(), 0u);
}

TEST(XTestKeyEventsMap, HostKeyCodesMapToKeysyms) {
    EXPECT_EQ(XTestKeyEvents::keysymFor(key_codes::c), 0x63u);            // XK_c
    EXPECT_EQ(XTestKeyEvents::keysymFor(key_codes::v), 0x76u);            // XK_v
    EXPECT_EQ(XTestKeyEvents::keysymFor(key_codes::deleteKey), 0xff08u);  // XK_BackSpace
    EXPECT_EQ(XTestKeyEvents::keysymFor(key_codes::leftArrow), 0xff51u);  // XK_Left
    EXPECT_EQ(XTestKeyEvents::keysymFor(10), std::nullopt);
    EXPECT_EQ(XTestKeyEvents::keysymFor(key_codes::count), std::nullopt);
}
