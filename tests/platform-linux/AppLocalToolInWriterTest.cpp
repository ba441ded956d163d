// The duplicate-space cleanup on a selection in LibreOffice Writer, through the application
// as its user runs it: text typed and selected in Writer, our window brought forward, the
// menu item's shortcut pressed, and Writer's paragraph read back.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

TEST(AppIntoHost, DuplicateSpacesOfAWriterSelectionAreCollapsedThroughTheMenuShortcut) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    WriterUnderTest writer;
    const auto writerError = writer.start();
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // "Grace  and<Tab><Tab>peace", then the whole line selected from its end.
    ASSERT_TRUE(writer.type(QStringLiteral("Grace  and")));
    ASSERT_TRUE(writer.key(XK_Tab));
    ASSERT_TRUE(writer.key(XK_Tab));
    ASSERT_TRUE(writer.type(QStringLiteral("peace")));
    ASSERT_TRUE(writer.key(XK_Home, false, true));
    const QString typed = QStringLiteral("Grace  and\t\tpeace");
    auto before = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == typed; });
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before[0].text, typed);

    const QString users = QString::fromUtf8("사용자가 복사한 글");
    QGuiApplication::clipboard()->setText(users);
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    X11RunningApps desktop;
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    const auto before_status = app.statusLine();
    // The menu item "선택 영역 중복 공백 정리" by its shortcut, as the user presses it.
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    ASSERT_TRUE(keyboard->postKey(XK_l, {true, false, true}));

    const auto status = app.waitForStatus(
        [&](const QString& s) { return s != before_status && (s.startsWith(QStringLiteral("✅")) || s.endsWith(u'.')); },
        90s);
    ASSERT_TRUE(status) << "no status line";
    EXPECT_EQ(status->toStdString(), "✅ 중복 공백 정리 완료");
    const auto after = writer.waitForParagraphs(
        [](const auto& ps) { return !ps.empty() && ps[0].text == QStringLiteral("Grace and peace"); });
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].text.toStdString(), "Grace and peace");
    std::printf("Writer's paragraph after the cleanup: \"%s\"\n", qPrintable(after[0].text));
    if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
        // The run left Writer in front: each program in turn, for the pictures.
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        screenshot(QStringLiteral("writer-cleanup-status"));
        ASSERT_TRUE(writer.activate());
        screenshot(QStringLiteral("writer-cleanup-document"));
    }
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
}
