// The four Linux backends together, in the order a styled insertion uses them: activate the
// host, find its editor, keep the user's clipboard, write the passage, post the paste key,
// wait until the host has read the clipboard, read the document back, give the user's clipboard
// back. Only the platform layer runs here; the insertion logic itself is tested elsewhere.
// The clipboard counts the host's read of our content, not our own reads.
#include "DesktopSession.h"
#include "platform/Pasteboard.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyEvents.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

using namespace qm;
using namespace qm::test;

TEST(PlatformStackRoundTrip, StyledPassageArrivesAndTheUsersClipboardComesBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    const auto error = host.start();
    ASSERT_FALSE(error) << error->toStdString();

    X11RunningApps apps;
    AtspiAccessibility ax;
    XTestKeyEvents keys;
    auto pasteboard = makeQtPasteboard();

    ASSERT_TRUE(pumpUntil([&] { return apps.activate(host.pid()); }, 15s));
    ASSERT_TRUE(pumpUntil([&] { return apps.frontmostPid() == host.pid(); }, 10s));
    const AxElement app = ax.applicationElement(host.pid());
    const auto editor = ax.elementAttribute(app, ax::attr::FocusedUIElement);
    ASSERT_TRUE(editor.hasValue());
    ASSERT_EQ(ax.stringAttribute(*editor, ax::attr::Role).optional(), ax::role::TextArea);

    // What the user had copied before.
    const QString users = QString::fromUtf8("사용자가 복사한 글");
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, users.toUtf8()}}}));
    const std::vector<PasteboardItem> saved = pasteboard->items();

    const QString passage = QString::fromUtf8("여호와는 나의 목자시니 내게 부족함이 없으리로다");
    const QByteArray html = QString::fromUtf8("<p style=\"line-height:180%; text-align:center;\"><b>여호와는</b> 나의 "
                                              "목자시니 내게 부족함이 없으리로다</p>")
                                .toUtf8();
    const auto revision = pasteboard->replaceItems({{{pasteboard_types::html, html},
                                                     {pasteboard_types::plainText, passage.toUtf8()}}});
    ASSERT_TRUE(revision);
    ASSERT_EQ(pasteboard->changeCount(), *revision) << "the pasteboard is still ours";
    // Reads of our content by other programs are counted; our own are not.
    const int64_t readsBefore = pasteboard->readsByOthers().value_or(-1);
    ASSERT_GE(readsBefore, 0) << "the clipboard does not count reads";
    ASSERT_EQ(pasteboard->string(), passage);
    EXPECT_EQ(pasteboard->readsByOthers(), readsBefore);
    ASSERT_TRUE(keys.press(host.pid(), key_codes::v, modifier_flags::command));
    // After the paste key: the event loop serves the host's clipboard request, which counts.
    EXPECT_TRUE(pumpUntil([&] { return pasteboard->readsByOthers() > readsBefore; }, 30s)) << "the host's read was not seen";

    EXPECT_TRUE(pumpUntil([&] { return ax.stringAttribute(*editor, ax::attr::Value).optional() == passage; }, 10s))
        << ax.stringAttribute(*editor, ax::attr::Value).optional().value_or("<none>").toStdString();
    if (pasteboard->changeCount() == *revision) pasteboard->replaceItems(saved);
    EXPECT_EQ(pasteboard->string(), users);
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 5s));

    const auto dumped = host.dumpHtml();
    ASSERT_TRUE(dumped);
    QTextDocument document;
    document.setHtml(*dumped);
    const QTextBlockFormat format = document.begin().blockFormat();
    EXPECT_EQ(format.lineHeight(), 180.0);
    EXPECT_EQ(format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(document.begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
}
