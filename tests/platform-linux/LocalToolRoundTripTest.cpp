// A local tool on a real desktop: the app model over the application's own host automation
// and the X11 clipboard runs the duplicate-space cleanup on a selection in the project's
// test host; what the host's editor holds afterwards is read back over AT-SPI.
#include "DesktopSession.h"
#include "app/AppModel.h"
#include "app/HostAutomationSetup.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

TEST(LocalToolRoundTrip, DuplicateSpacesInTheTestHostSelectionAreCollapsed) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    // "머리말 " stays outside the selection; the selection holds spaces, a tab and a Hangul
    // syllable written as two jamo.
    const QString before = QString::fromUtf8("머리말 은혜가  충만한\t\t하루 \u1100\u1161  끝");
    const QString after = QString::fromUtf8("머리말 은혜가 충만한 하루 \u1100\u1161 끝");
    TestHost host;
    TestHostOptions options;
    options.text = before;
    options.selectFrom = 4;
    options.selectTo = before.size();
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();

    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    auto pasteboard = makeQtPasteboard();
    const QString users = QString::fromUtf8("사용자가 복사한 글");
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, users.toUtf8()}}}));
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
        << "the test host's window is not in the client list";

    QTemporaryDir support;
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("local-tool-desktop"));
    AppServices services;
    services.defaults = defaults.get();
    services.supportDirectory = support.path();
    services.accessibilityTrust = setup.trust;
    services.hostAutomation = setup.automation;
    AppModel model(std::move(services.completed()));

    waitFor(model.runLocalEditingTool(LocalEditingTool::collapseSpaces));
    EXPECT_EQ(model.status(), QString::fromUtf8("✅ 중복 공백 정리 완료")) << model.status().toStdString();
    EXPECT_FALSE(model.isBusy());

    const auto text = host.waitForEditorText([&](const QString& t) { return t == after; });
    ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
    EXPECT_EQ(*text, after) << text->toStdString();
    EXPECT_EQ(model.services().libraryUsageStore->recentToolIDs(), QStringList{QStringLiteral("local:collapseSpaces")});

    // The user's clipboard is back, for this program and for everyone else on the desktop.
    EXPECT_EQ(pasteboard->string(), users);
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();
}
