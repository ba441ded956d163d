// Pasteboard custody and the paste key against a scripted host: the user's pasteboard is
// copied first, given back only while it is still ours, and the paste key is never posted
// over someone else's content.
#include "FakeHost.h"
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "platform/testing/MemoryPasteboard.h"
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using namespace test;
using F = FakeHost;
namespace pt = pasteboard_types;

// One item with two types. Their order is part of what a snapshot has to give back.
const PasteboardItem kUserImage = {{pt::png, QByteArray("\x89PNG", 4)}, {pt::html, QByteArray("<img>")}};
const PasteboardItem kCustodyUserText = {{pt::plainText, QByteArray("둘째 항목")}};

// --- snapshots ---

TEST(PasteboardSnapshot, GivesBackEveryItemAndType) {
    MemoryPasteboard board;
    board.externalWrite({kUserImage, kCustodyUserText});
    // Taken before the overwrite below; restoring has to work from this copy alone, as the board
    // by then holds something else.
    const auto snapshot = PasteboardSnapshot::capture(board);
    board.externalWrite({{{pt::plainText, QByteArray("덮어쓴 글")}}});

    EXPECT_TRUE(snapshot.restore(board));
    // Two separate items must come back as two, in their order, and not merged into one.
    EXPECT_EQ(board.items(), (std::vector<PasteboardItem>{kUserImage, kCustodyUserText}));
    ASSERT_FALSE(board.items().empty());
    EXPECT_EQ(board.items().front().types(), (QStringList{pt::png, pt::html}));
}

TEST(PasteboardSnapshot, AnEmptyPasteboardComesBackCleared) {
    MemoryPasteboard board;
    // A snapshot of nothing is still a valid state to return to: restoring it clears the board and
    // reports success.
    const auto snapshot = PasteboardSnapshot::capture(board);
    board.externalWrite({kCustodyUserText});
    EXPECT_TRUE(snapshot.restore(board));
    EXPECT_TRUE(board.items().empty());
}

TEST(PasteboardSnapshot, ARefusedWritePutsTheFallbackBack) {
    // In both rows our items are refused after the board has been cleared. What differs is whether
    // the board is still ours when the fallback is due.
    struct Row {
        const char* name;
        bool someoneWritesMeanwhile;
        std::vector<PasteboardItem> expected;
    };
    const PasteboardItem theirs = {{pt::plainText, QByteArray("다른 앱")}};
    const Row rows[] = {
        {"nobody else wrote: the user's items are back", false, {kUserImage}},
        {"someone wrote after the clearing: theirs stays", true, {theirs}},
    };
    for (const auto& row : rows) {
        MemoryPasteboard board;
        board.externalWrite({kUserImage});
        const auto user = PasteboardSnapshot::capture(board);
        // Set after the user's image is in place. The image has no refused type, so putting it
        // back can succeed where our own write fails.
        board.refusedTypes = {QStringLiteral("com.example.refused")};
        if (row.someoneWritesMeanwhile)
            board.onAccess = [&](MemoryPasteboard::Access a) {
                // Acting on the write, and not on an earlier access, puts the foreign copy after
                // the clearing, in the gap where the fallback could overwrite it.
                if (a != MemoryPasteboard::Access::Write) return;
                board.onAccess = nullptr;
                board.externalWrite({theirs});
            };
        const PasteboardSnapshot ours{{{{QStringLiteral("com.example.refused"), QByteArray("x")}}}};
        // False even when the fallback went back successfully: the result tells whether the
        // snapshot's own items are on the board.
        EXPECT_FALSE(ours.restore(board, &user)) << row.name;
        EXPECT_EQ(board.items(), row.expected) << row.name;
    }
}

TEST(PasteboardSnapshot, ItemsThatCannotBeRebuiltLeaveThePasteboardUntouched) {
    MemoryPasteboard board;
    board.externalWrite({kCustodyUserText});
    // An item whose type has no name cannot be prepared.
    const PasteboardSnapshot broken{{{{QString(), QByteArray("no type")}}}};
    EXPECT_FALSE(broken.preparedItems());
    EXPECT_FALSE(broken.restore(board));
    // Preparation comes before the clearing, so a snapshot that fails there costs the user
    // nothing. Clearing first would lose the content with nothing to put in its place.
    EXPECT_EQ(board.clears, 0);
    EXPECT_EQ(board.items(), std::vector<PasteboardItem>{kCustodyUserText});
}

TEST(PasteboardSnapshot, ConvertsToAndFromStoredItems) {
    // The second item is empty on purpose: the round trip has to keep it, so that the number and
    // positions of the items stay the same.
    const std::vector<StoredPasteboardItem> stored = {
        StoredPasteboardItem({{pt::rtf, QByteArray("{\\rtf1}")}, {QStringLiteral("com.orvaneoffice.scw.native"), QByteArray("n")}}),
        StoredPasteboardItem(),
    };
    const auto snapshot = PasteboardSnapshot::fromStoredItems(stored);
    ASSERT_EQ(snapshot.items.size(), 2u);
    EXPECT_TRUE(snapshot.items[1].empty());
    EXPECT_EQ(snapshot.storedItems(), stored);
}

// --- the styled item ---

TEST(StyledPasteboardItem, TypesComeInTheHostsOrder) {
    const QString xhtmlType = ScrivelHostProfile().xhtmlPasteboardType;
    StyledTextRenditions r{QStringLiteral("태초에"), QByteArray("{\\rtf1 x}"), QByteArray("<p>태초에</p>"), std::nullopt};
    const auto item = styledPasteboardItem(r, xhtmlType);
    // The order is checked as well as the set, since a reader may take the first type it knows.
    // The two markup types come before plain text and RTF.
    EXPECT_EQ(item.types(), (QStringList{xhtmlType, pt::html, pt::plainText, pt::rtf}));
    // The same bytes are offered under the host's own type and under the common HTML type.
    EXPECT_EQ(QM_FOUND(item, xhtmlType), QM_FOUND(item, pt::html));
    EXPECT_EQ(QM_FOUND(item, pt::plainText), QStringLiteral("태초에").toUtf8());

    // Without the XHTML both markup types disappear, not just the host's own, and plain text and
    // RTF keep their order.
    r.hostXhtml.reset();
    EXPECT_EQ(styledPasteboardItem(r, xhtmlType).types(), (QStringList{pt::plainText, pt::rtf}));
}

TEST(StyledPasteboardItem, XhtmlOnlyForAHostFontAndASimpleLayout) {
    struct Row {
        bool fontName;
        const char* text;
        bool precise;
        bool offered;
    };
    // The first row meets all the conditions, and each later row breaks one: no host font, a tab
    // in the text, a precise layout.
    const Row rows[] = {
        {true, "본문", false, true},
        {false, "본문", false, false},
        {true, "1\t본문", false, false},
        {true, "본문", true, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(offersHostXhtml(row.fontName, QString::fromUtf8(row.text), row.precise), row.offered) << row.text;
}

TEST(StyledPasteboardItem, FromStyledText) {
    const QString xhtmlType = ScrivelHostProfile().xhtmlPasteboardType;
    struct Row {
        const char* name;
        const char* text;
        std::optional<QString> font;
        QStringList types;
    };
    // The same conditions reached through a whole styled text: the font name is the optional, and
    // the tab is found in the text itself.
    const Row rows[] = {
        {"host font, simple text", "태초에 하나님이", QStringLiteral("함초롬바탕"), {xhtmlType, pt::html, pt::plainText, pt::rtf}},
        {"host font, text with a tab", "1\t태초에", QStringLiteral("함초롬바탕"), {pt::plainText, pt::rtf}},
        {"no host font", "태초에 하나님이", std::nullopt, {pt::plainText, pt::rtf}},
    };
    for (const auto& row : rows) {
        const AttributedText text(QString::fromUtf8(row.text));
        const auto item = attributedPasteboardItem(text, row.font, xhtmlType);
        EXPECT_EQ(item.types(), row.types) << row.name;
        EXPECT_EQ(QM_FOUND(item, pt::plainText), text.string().toUtf8()) << row.name;
        if (!row.font) {
            EXPECT_EQ(QM_FOUND(item, pt::rtf).toStdString(),
                      "{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl}\n{\\colortbl;}\n"
                      "\\pard {\\plain\\cf0 \\u-12068?\\u-13048?\\u-14896? \\u-10920?\\u-20328?\\u-19752?\\u-14476?}\n}")
                << row.name;
        }
    }
}

// --- the paste key ---

TEST(PasteKey, KeyDownAndKeyUpCarryTheSameFlags) {
    FakeHost host;
    // postKey() refuses a host that is not in front, as the next test shows, so this has to come
    // first.
    host.bringHostToFront();
    host.automation().postKey(key_codes::v, modifier_flags::command, host.target());
    // Key code and flag are written as plain numbers, so a changed value of key_codes::v or
    // modifier_flags::command shows up here. The key up must carry the flag too.
    const std::vector<KeyEvent> expected = {{F::kHostPid, 9, true, 0x100000}, {F::kHostPid, 9, false, 0x100000}};
    EXPECT_EQ(host.keys.events, expected);
}

TEST(PasteKey, OnlyToTheFrontmostHost) {
    struct Row {
        const char* name;
        // Prepares the host before the key is posted. The first row does not bring it to the
        // front; the others do, so that their own condition is what fails.
        std::function<void(FakeHost&)> script;
        AutomationError error;
    };
    const Row rows[] = {
        {"host behind another application", [](FakeHost& h) { h.apps.frontmost = F::kOtherPid; },
         AutomationError::insertionPositionChanged},
        {"a second host running",
         [](FakeHost& h) {
             h.bringHostToFront();
             // The target is still in front here; a second running host alone is enough to refuse
             // the key.
             h.apps.apps.push_back(F::hostApp(4243));
         },
         AutomationError::insertionPositionChanged},
        {"the key cannot be made",
         [](FakeHost& h) {
             h.bringHostToFront();
             h.keys.failPosting = true;
         },
         AutomationError::accessibility},
        {"the key is refused as another window comes in front: no setting is blamed",
         [](FakeHost& h) {
             h.bringHostToFront();
             h.keys.failPosting = true;
             // The front application changes at the moment of refusal. The error therefore depends
             // on a look at the front made after the refusal: the same failure with the host still
             // in front gives the accessibility error in the row above.
             h.keys.onRefusal = [&h](const KeyEvent&) { h.apps.frontmost = F::kOtherPid; };
         },
         AutomationError::insertionPositionChanged},
    };
    for (const auto& row : rows) {
        FakeHost host;
        row.script(host);
        try {
            host.automation().postKey(key_codes::v, modifier_flags::command, host.target());
            // Reached when postKey() returns without throwing, which is a failure in each of these
            // rows.
            ADD_FAILURE() << row.name;
        } catch (const AutomationFailure& f) {
            EXPECT_EQ(f.error(), row.error) << row.name;
        }
        // No half press either: a key down without its key up would also leave an event here.
        EXPECT_TRUE(host.keys.events.empty()) << row.name;
    }
}

// --- a paste under custody, end to end ---

struct PasteRow {
    const char* name;
    std::function<void(FakeHost&)> script;
    // "ok" or the name of the error, as outcomeOf() reports it.
    const char* outcome;
    bool keyPosted;
    const char* pasteboardAfter;  // the plain text left on the pasteboard
};

TEST(PasteUnderCustody, Scenarios) {
    const char* user = "사용자가 복사한 글";
    // The scripts reach a given phase through the length of its wait: 100 ms is the hold between
    // our write and the key, 450 ms the hold after the key. Before the key a change stops the
    // paste; after it the paste counts as done, and what remains is whether the pasteboard is
    // still ours to give back.
    const PasteRow rows[] = {
        {"pastes, and the user's copy is back after the hold", [](FakeHost&) {}, "ok", true, user},
        {"the user copies during the hold after the key: their copy is kept",
         [](FakeHost& h) { h.duringWait(450ms, 1, [&h] { h.userCopies("방금 복사한 글"); }); }, "ok", true,
         "방금 복사한 글"},
        {"someone copies during the hold before the key: no key, their copy stays",
         [](FakeHost& h) { h.duringWait(100ms, 1, [&h] { h.userCopies("다른 앱의 글"); }); }, "copyFailed", false,
         "다른 앱의 글"},
        {"a cancel arriving with our write: the first check after it fails, the user's copy is back",
         [](FakeHost& h) {
             h.pasteboard.onAccess = [&h](MemoryPasteboard::Access a) {
                 // The list of writes is still empty at our own first write, so the cancel comes
                 // exactly then and not again when the user's items are written back.
                 if (a == MemoryPasteboard::Access::Write && h.pasteboard.writes.empty()) h.automation().cancelCurrentOperation();
             };
         },
         "cancelled", false, user},
        {"a cancel during the hold before the key: no key, the user's copy is back",
         [](FakeHost& h) { h.duringWait(100ms, 1, [&h] { h.automation().cancelCurrentOperation(); }); }, "cancelled",
         false, user},
        {"a cancel during the hold after the key is not noticed",
         [](FakeHost& h) { h.duringWait(450ms, 1, [&h] { h.automation().cancelCurrentOperation(); }); }, "ok", true,
         user},
        {"the window changes during the hold before the key",
         [](FakeHost& h) { h.duringWait(100ms, 1, [&h] { h.openDocument("주보", "file:///bulletin.scw", "주보"); }); },
         "insertionPositionChanged", false, user},
        {"the host loses the front during the hold before the key",
         [](FakeHost& h) { h.duringWait(100ms, 1, [&h] { h.apps.frontmost = F::kOtherPid; }); },
         "insertionPositionChanged", false, user},
        {"a disabled paste button posts no key", [](FakeHost& h) { h.openCanvas("악보", false); }, "clipboardFailed",
         false, user},
        {"an enabled paste button pastes at the cursor", [](FakeHost& h) { h.openCanvas("악보", true); }, "ok", true,
         user},
    };
    // Host reads inline, and on the thread pool as in the application.
    for (bool pool : {false, true})
        for (const auto& row : rows) {
            FakeHost host;
            host.readsOnThreadPool = pool;
            // Set before the row's script, so that a script can build on it or override it. The
            // host comes to the front after one wait.
            host.hostComesForwardAfterWaits(1);
            row.script(host);
            EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "창세기 1:1")), row.outcome) << row.name;
            const std::vector<KeyEvent> paste = {{F::kHostPid, 9, true, 0x100000}, {F::kHostPid, 9, false, 0x100000}};
            EXPECT_EQ(host.keys.events, row.keyPosted ? paste : std::vector<KeyEvent>{}) << row.name;
            EXPECT_EQ(host.pasteboardText(), QString::fromUtf8(row.pasteboardAfter)) << row.name;
            // The next check reads the first write, so an empty list has to stop the test here.
            ASSERT_FALSE(host.pasteboard.writes.empty()) << row.name;
            // Holds in the failing rows too: each of them fails after our text has reached the
            // pasteboard, which is why giving back the user's copy matters there.
            EXPECT_EQ(QM_FOUND(host.pasteboard.writes.front().at(0), pt::plainText), QByteArray("창세기 1:1")) << row.name;
            EXPECT_FALSE(host.automation().isOperationRunning()) << row.name;
        }
}

TEST(PasteUnderCustody, HoldsRunToTheirEnd) {
    FakeHost host;
    host.hostComesForwardAfterWaits(1);
    // The cancel comes during the hold, which is not cut short. It is noticed at the check that
    // follows, so no key is posted and the 450 ms hold does not begin.
    host.duringWait(100ms, 1, [&] { host.automation().cancelCurrentOperation(); });
    EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "본문")), "cancelled");
    // The activation wait, then the whole 100 ms hold; nothing after it.
    EXPECT_EQ(host.sleeper.waits(), (std::vector<std::chrono::milliseconds>{50ms, 100ms}));
    EXPECT_EQ(host.sleeper.now(), 150ms);
}

// A busy host reads the pasteboard seconds after the paste key: the user's items come back
// only after it read ours (then the hold); a host that never reads gets the limit; a copy made
// meanwhile by someone else ends the wait at once.
TEST(PasteUnderCustody, TheUsersItemsComeBackOnlyAfterTheHostReadOurs) {
    struct Row {
        const char* name;
        int readAtWait;        // the host reads during this wait after the key; 0: never
        int userCopiesAtWait;  // 0: nobody copies
        int waits;             // waits of kPasteReadPoll in all
        const char* hostGot;
        const char* pasteboardAfter;
    };
    // One poll is 25 ms: 3 s make 120 of them, and the limit of 10 s makes 400. In the last row
    // the copy made during the third poll ends the waiting after that poll.
    const Row rows[] = {
        {"the host reads after 3 s", 120, 0, 120, "창세기 1:1", "사용자가 복사한 글"},
        {"the host never reads: 10 s", 0, 0, 400, "", "사용자가 복사한 글"},
        {"the user copies meanwhile", 0, 3, 3, "", "방금 복사한 글"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHost host;
        // The host is in front at once.
        host.hostComesForwardAfterWaits(0);
        host.pasteboard.tracksReads = true;
        QString hostGot;
        if (row.readAtWait)
            host.duringWait(ScrivelAutomation::kPasteReadPoll, row.readAtWait, [&host, &hostGot] {
                // Reads as another application would; with tracksReads set the board can tell that
                // our items were taken.
                const auto items = host.pasteboard.externalRead();
                hostGot = QString::fromUtf8(items.front().find(pt::plainText)->second);
            });
        if (row.userCopiesAtWait)
            host.duringWait(ScrivelAutomation::kPasteReadPoll, row.userCopiesAtWait, [&host] { host.userCopies("방금 복사한 글"); });
        // All three rows succeed: once the key is posted, a host that never reads or a user who
        // copies does not turn the paste into an error.
        EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "창세기 1:1")), "ok");
        EXPECT_EQ(hostGot, QString::fromUtf8(row.hostGot));
        EXPECT_EQ(host.waitsOf(ScrivelAutomation::kPasteReadPoll), row.waits);
        EXPECT_EQ(host.waitsOf(450ms), 1);  // the hold after the read, whole
        // In the last row the user's new copy stays, since the earlier one is given back only
        // while the board still holds our items.
        EXPECT_EQ(host.pasteboardText(), QString::fromUtf8(row.pasteboardAfter));
    }
}

TEST(PasteUnderCustody, ARefusedWriteGivesTheUsersItemsBackAtOnce) {
    FakeHost host;
    host.hostComesForwardAfterWaits(0);
    // An image replaces the starting text, because plain text is refused from here on and the
    // user's items must be of types that can be written back.
    host.pasteboard.externalWrite({kUserImage});
    host.pasteboard.refusedTypes = {pt::plainText};
    EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "본문")), "copyFailed");
    EXPECT_EQ(host.pasteboard.items(), std::vector<PasteboardItem>{kUserImage});
    EXPECT_TRUE(host.keys.events.empty());
    // The refusal ends the paste before either hold: no key was posted, so there is nothing to
    // wait for.
    EXPECT_TRUE(host.sleeper.waits().empty());
}

// --- installing stored items ---

TEST(InstalledClipboard, RestoresOnlyWhileStillOurs) {
    const std::vector<StoredPasteboardItem> template_ = {StoredPasteboardItem({{pt::rtf, QByteArray("{\\rtf1 t}")}})};
    for (bool someoneCopies : {false, true}) {
        FakeHost host;
        const auto user = host.pasteboard.items();
        // Puts the items on the pasteboard and returns the handle that knows whether they are
        // still there and can bring back what they replaced.
        auto installed = host.automation().installStoredItems(template_);
        EXPECT_EQ(host.pasteboard.items(), PasteboardSnapshot::fromStoredItems(template_).items);
        EXPECT_TRUE(installed.isOwned());
        if (someoneCopies) host.userCopies("새 글");
        // Ownership is looked up on each call and not remembered from the installing: it was true
        // a moment ago and is false after someone else's copy.
        EXPECT_EQ(installed.isOwned(), !someoneCopies);
        // Called in both cases. After a foreign copy it must leave the board alone, or the newer
        // text would be lost.
        installed.restore();
        EXPECT_EQ(host.pasteboardText(), someoneCopies ? QStringLiteral("새 글") : QStringLiteral("사용자가 복사한 글"));
    }
}

TEST(InstalledClipboard, ItemsThePasteboardRefusesFailWithTheUsersItemsBack) {
    FakeHost host;
    host.pasteboard.refusedTypes = {QStringLiteral("com.example.refused")};
    const std::vector<StoredPasteboardItem> items = {
        StoredPasteboardItem({{QStringLiteral("com.example.refused"), QByteArray("x")}})};
    try {
        host.automation().installStoredItems(items);
        ADD_FAILURE();
    } catch (const ScrivelInsertionFailure& f) {
        // Installing reports a refused write as an insertion failure with its own error. No handle
        // comes back, so the call has to return the user's items itself before it throws.
        EXPECT_EQ(f.error(), ScrivelInsertionError::clipboardFailed);
    }
    EXPECT_EQ(host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));
}

}  // namespace
}  // namespace qm
