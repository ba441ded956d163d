// Reading the host selection and writing over it on a real desktop, against the project's
// test host: a capture through accessibility replaced under checks and read back, and the
// review copy through the host's own copy key with the write over the reviewed selection,
// which must stop when another X client types while the copy runs.
#include "DesktopSession.h"
#include "app/HostAutomationSetup.h"
#include "host-automation/ScrivelGuardedCopy.h"
#include "host-automation/ScrivelReviewedSelectionReplacement.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"
#include "platform/Pasteboard.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyEvents.h"
#include "platform/linux/XTestKeyboard.h"
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

using namespace qm;
using namespace qm::test;

namespace {

// Offsets into this text run through the tests: "태초에" and the space take 0 to 3, "하나님이" takes 4 to
// 7, and the next space is at 8. Changing the opening words means changing each selection and
// expected range below.
const QString kDocument = QString::fromUtf8("태초에 하나님이 천지를 창조하시니라");
const QString kUsers = QString::fromUtf8("사용자가 복사한 글");

// One pasteboard item with a single plain-text representation in UTF-8, so a write made from it
// carries no styling.
std::vector<StoredPasteboardItem> plainItems(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

// The program's keys, and right after its copy key another X client presses and releases
// Shift on its own connection: input the program did not make, while the copy runs.
class KeysWithAnotherClient final : public KeyEvents {
public:
    // Off by default, so the first review copy runs undisturbed; a test turns it on just before
    // the copy it wants disturbed.
    bool typesDuringCopy = false;
    bool post(const KeyEvent& event) override {
        // The program's own key goes out first, so the foreign Shift follows the copy request and
        // does not alter it. The returned value speaks for the program's key alone.
        const bool ok = m_keys.post(event);
        // The release of C, not its press, is the trigger, so the extra keys come once per copy.
        // Shift goes down and up again, which leaves no modifier held for the keys that follow.
        if (typesDuringCopy && !event.keyDown && event.keyCode == key_codes::c && m_other) {
            m_other->sendKey(XK_Shift_R, true);
            m_other->sendKey(XK_Shift_R, false);
        }
        return ok;
    }
    // These three answers come straight from the real backend. The wrapper gives the automation no
    // hint of the extra input, so it has to be noticed the way any other program's typing would
    // be.
    bool isKeyDown(uint16_t keyCode) const override { return m_keys.isKeyDown(keyCode); }
    uint64_t modifierFlags() const override { return m_keys.modifierFlags(); }
    InputCounters inputCounters() const override { return m_keys.inputCounters(); }

private:
    XTestKeyEvents m_keys;
    // Null when it could not be opened; post() then sends the program's keys alone.
    std::unique_ptr<XTestKeyboard> m_other = XTestKeyboard::open();
};

// The automation built from parts the test holds itself, so that it can switch the foreign typing
// on and send keys of its own through the same key object.
struct Desktop {
    AtspiAccessibility accessibility{std::chrono::seconds(3)};
    AtspiAccessibilityTrust trust;
    X11RunningApps apps;
    KeysWithAnotherClient keys;
    std::unique_ptr<Pasteboard> pasteboard = makeQtPasteboard();
    RealSleeper sleeper;
    // Must stay the last member: members are initialised in declaration order, and this
    // initialiser uses all those above, including the pasteboard it dereferences.
    ScrivelAutomation automation{
        ScrivelAutomationServices{accessibility, trust, apps, *pasteboard, keys, sleeper, [] { return false; }},
        ScrivelHostProfile::testHost()};
};

// What a review capture does on a canvas: the host in front, its copy-button context, the
// guarded copy, and the receipt (the test host's editor is readable, so a capture itself
// would take the accessibility road).
Task<QUuid> reviewCopy(ScrivelAutomation& automation, ScrivelAutomation::Target target) {
    // The automation is held by reference across the suspensions, so it must outlive the task; the
    // tests wait for the task at once. The target is a copy in the coroutine's own frame.
    co_await automation.activate(target);
    const auto context = co_await automation.insertionContext(target.pid, ScrivelAXEditorPurpose::currentSelectionCopy);
    if (!context) throw AutomationFailure(AutomationError::rangeUnavailable);
    const NativeSelectedText copy = co_await copyNativeSelectedText(automation, *context, target, true);
    const QUuid token = QUuid::createUuid();
    // Earlier receipts are dropped, so just the token returned here can be redeemed.
    automation.currentSelectionReceipts.clear();
    // The receipt ties the token to the target, the context and the text as copied; the later
    // write is handed only the token and the text it expects.
    automation.currentSelectionReceipts.emplace(token, ScrivelAutomation::CurrentSelectionReceipt{target, *context, copy.copiedText});
    co_return token;
}

}  // namespace

TEST(HostSelectionRoundTrip, ACapturedSelectionIsReplacedAndReadBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = kDocument;
    // The end is exclusive: 4 to 8 selects the four syllables of "하나님이" without the space after
    // them.
    options.selectFrom = 4;
    options.selectTo = 8;
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();
    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    auto pasteboard = makeQtPasteboard();
    // Placed before the capture and the write, so the last check of the test can tell whether both
    // left the user's text in place.
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, kUsers.toUtf8()}}}));
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s));

    const CaptureResult c = waitFor(captureSelectionImplementation(*setup.automation, false, false, true));
    EXPECT_EQ(c.text, QString::fromUtf8("하나님이"));
    EXPECT_EQ(c.method, scrivel_capture::accessibilityMethod());
    // Start and length, not start and end: the selection from 4 to 8 gives {4, 4}.
    EXPECT_EQ(c.selectionRange, (DocumentTextRange{4, 4}));
    ASSERT_TRUE(c.documentToken);

    const QString replacement = QString::fromUtf8("여호와께서");
    // The captured text, range and token go back in unchanged; together they say what is to be
    // replaced and where.
    const ScrivelWriteResult r = waitFor(replaceTrackedTextThrowing(*setup.automation, c.text, c.selectionRange, replacement,
                                                                    plainItems(replacement), c.documentToken));
    EXPECT_EQ(r.state, ScrivelWriteState::confirmed) << r.message.toStdString();
    // Same start, new length: "여호와께서" has five syllables where "하나님이" had four.
    EXPECT_EQ(r.resultingRange, (text::Utf16Range{4, 5}));
    const QString expected = QString::fromUtf8("태초에 여호와께서 천지를 창조하시니라");
    EXPECT_EQ(host.waitForEditorText([&](const QString& t) { return t == expected; }), expected);
    // Read through Qt's clipboard while events are pumped, since the user's text may return a
    // little after the write has reported its result.
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == kUsers; }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST(HostSelectionRoundTrip, TheReviewedSelectionIsCopiedAgainAndReplaced) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = kDocument;
    options.selectFrom = 4;
    options.selectTo = 8;
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();
    Desktop desktop;
    ASSERT_TRUE(desktop.trust.isTrusted(false)) << "the accessibility bus is not enabled";
    ASSERT_TRUE(pumpUntil([&] { return desktop.automation.scrivelTarget().has_value(); }, 15s));
    const auto target = *desktop.automation.scrivelTarget();

    // This first copy only produces the receipt; the write below runs the copy key again over the
    // selection that is still there.
    const QUuid token = waitFor(reviewCopy(desktop.automation, target));
    ASSERT_EQ(desktop.automation.currentSelectionReceipts.at(token).text, QString::fromUtf8("하나님이"));
    const QString replacement = QString::fromUtf8("주님이");
    const ScrivelWriteResult r = waitFor(applyToReviewedCurrentSelection(
        desktop.automation, token, QString::fromUtf8("하나님이"), replacement, plainItems(replacement), true));
    // Unlike the tracked replacement, this road ends as sent but unconfirmed, so the test reads
    // the editor itself to see that the text arrived.
    EXPECT_EQ(r.state, ScrivelWriteState::sentUnconfirmed) << r.message.toStdString();
    EXPECT_EQ(r.message, scrivel_reviewed::sentMessage());
    const QString expected = QString::fromUtf8("태초에 주님이 천지를 창조하시니라");
    EXPECT_EQ(host.waitForEditorText([&](const QString& t) { return t == expected; }), expected);
    // A write that went out uses up its receipt, so the same token cannot write twice.
    EXPECT_FALSE(desktop.automation.hasCurrentSelectionReview(token));
}

TEST(HostSelectionRoundTrip, AnotherClientTypingDuringTheCopyStopsTheWrite) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = kDocument;
    options.selectFrom = 4;
    options.selectTo = 8;
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();
    Desktop desktop;
    ASSERT_TRUE(desktop.trust.isTrusted(false)) << "the accessibility bus is not enabled";
    ASSERT_TRUE(pumpUntil([&] { return desktop.automation.scrivelTarget().has_value(); }, 15s));
    const auto target = *desktop.automation.scrivelTarget();

    const QUuid token = waitFor(reviewCopy(desktop.automation, target));
    // Set only after the receipt exists, so the foreign keys fall into the second copy, the one
    // the write itself makes.
    desktop.keys.typesDuringCopy = true;
    const QString replacement = QString::fromUtf8("주님이");
    const ScrivelWriteResult r = waitFor(applyToReviewedCurrentSelection(
        desktop.automation, token, QString::fromUtf8("하나님이"), replacement, plainItems(replacement), true));
    // The stop comes back as a failed result with a message, not as an exception out of waitFor.
    EXPECT_EQ(r.state, ScrivelWriteState::failed);
    EXPECT_EQ(r.message, localizedDescription(AutomationError::insertionPositionChanged));
    EXPECT_TRUE(desktop.automation.hasCurrentSelectionReview(token)) << "the receipt stays for another try";
    // Keys pressed now reach the host after anything the write sent it: once the full stop
    // typed at the end shows, a paste would have shown too.
    desktop.keys.typesDuringCopy = false;
    // End comes first because the four syllables are still selected; a full stop typed straight
    // away would replace them.
    ASSERT_TRUE(desktop.keys.press(target.pid, 119, 0));  // End
    ASSERT_TRUE(desktop.keys.press(target.pid, 47, 0));   // .
    const QString typed = kDocument + QLatin1Char('.');
    // The wait looks only for the closing full stop, so text changed by a stray paste would also
    // end it, and the comparison with the whole document would then show the difference.
    EXPECT_EQ(host.waitForEditorText([&](const QString& t) { return t.endsWith(QLatin1Char('.')); }), typed)
        << "nothing was pasted";
}
