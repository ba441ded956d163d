#include "DesktopSession.h"
#include "platform/linux/AtspiFocusTracker.h"
#include <atspi/atspi.h>
#include <gtest/gtest.h>

using namespace qm;

// Which AT-SPI events say where the focus and the caret are. A word processor sends
// "focused" with detail 0 when its window goes behind another: that keeps the last element.
TEST(AtspiFocusTracker, EventKinds) {
    using K = AtspiFocusTracker::Kind;
    const struct {
        const char* type;
        int detail1;
        K kind;
    } rows[] = {
        {"object:state-changed:focused", 1, K::focusGained},
        {"object:state-changed:focused", 0, K::focusLost},
        {"focus:", 0, K::focusGained},
        {"object:text-caret-moved", 11, K::caretMoved},
        {"object:text-caret-moved", -1, K::caretMoved},
        {"window:activate", 0, K::windowActivated},
        {"object:state-changed:active", 1, K::windowActivated},
        {"object:state-changed:active", 0, K::other},
        {"window:deactivate", 0, K::other},
        {"object:text-changed:insert", 3, K::other},
        {"object:state-changed:focusable", 1, K::other},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AtspiFocusTracker::kindOf(QString::fromLatin1(row.type), row.detail1), row.kind) << row.type;
}

// Every event libatspi hands the tracker is released with the reference it holds on its
// source: a long run of caret moves in another program leaves the count of references on
// the element they come from where it was after the first few.
TEST(AtspiFocusTrackerDesktop, ManyCaretMovesLeaveNothingBehind) {
    using namespace qm::test;
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    const auto error = host.start({.text = QString::fromUtf8("가나다라마바사")});
    ASSERT_FALSE(error) << error->toStdString();
    const int pid = host.pid();
    const AtspiElement editor = host.editor();
    ASSERT_TRUE(atspiCall([](const Deadline&) { return AtspiFocusTracker::instance().sequence(); }));

    auto lastSequence = [pid] {
        return atspiCall([pid](const Deadline&) -> uint64_t {
                   const auto seen = AtspiFocusTracker::instance().lastTextFocus(pid);
                   return seen ? seen->sequence : 0;
               })
            .value_or(0);
    };
    // The caret goes back and forth; each move is waited for until the tracker has kept it.
    auto moveCaret = [&](int times) {
        for (int i = 0; i < times; ++i) {
            const uint64_t before = lastSequence();
            const int at = 1 + i % 2;
            ASSERT_EQ(atspiCall([&](const Deadline&) { return atspi::setSelectedRange(editor, {at, 0}); }), true) << i;
            ASSERT_TRUE(pumpUntil([&] { return lastSequence() > before; }, 10s)) << "move " << i << " never arrived";
        }
    };
    auto references = [pid] {
        return atspiCall([pid](const Deadline&) -> guint {
                   const auto seen = AtspiFocusTracker::instance().lastTextFocus(pid);
                   return seen ? G_OBJECT(seen->element.get())->ref_count : 0;
               })
            .value_or(0);
    };
    moveCaret(10);
    const guint warm = references();
    ASSERT_GT(warm, 0u);
    moveCaret(200);
    EXPECT_EQ(references(), warm);
}
