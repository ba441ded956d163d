#include "platform/linux/AtspiFocusTracker.h"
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
