// The application as a desktop program: what it says about its own configuration when it
// starts, over the accessibility bus.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {

TEST(AppStartupDesktop, AnUnknownHostProfileIsNamedInTheStatusLine) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto appError = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=wordpad")});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    const QString expected = QString::fromUtf8(
        "호스트 설정을 쓰지 않았습니다(QUILLMERE_HOST_PROFILE: 알 수 없는 호스트 이름 ‘wordpad’). "
        "기본값인 LibreOffice Writer로 연결합니다.");
    const auto status = app.waitForStatus([&](const QString& s) { return s == expected; });
    EXPECT_EQ(status.value_or(QString()), expected) << app.dump();
}

// A double-click on a pack while the application runs: the second start hands the file to the
// first and ends; the first installs it. Only the first ever holds the settings and templates.
TEST(AppStartupDesktop, ASecondStartHandsItsPackToTheRunningInstance) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();

    ASSERT_TRUE(app.openWithRunningApp(QStringLiteral(QM_GENERATED_PACK))) << "the second start did not end well";

    const QString done = QString::fromUtf8("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
    const auto status = app.waitForStatus([&](const QString& s) { return s == done; });
    EXPECT_EQ(status.value_or(QString()), done) << app.dump();
    EXPECT_TRUE(QFile::exists(app.homePath("data/Quillmere/VantorPacks/active.plist")));
}

// The export panel is Qt's own file panel: its buttons read Korean like the application's.
TEST(AppStartupDesktop, TheExportPanelSpeaksKorean) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    // A user whose documents folder is the usual one in the home folder.
    const QString home = app.homePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    const auto appError =
        app.start({QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LANGUAGE="), QStringLiteral("HOME=") + home});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    // The panel is modal: the press may not be answered until it closes, so it is not checked.
    app.press(QString::fromUtf8("내보내기"), 10s);
    for (const char* name : {"뒤로", "앞으로", "부모 디렉터리", "새 폴더 만들기", "목록으로 보기", "자세히 보기", "저장(S)", "취소"})
        EXPECT_TRUE(app.waitFor(ax::role::Button, QString::fromUtf8(name), 20s)) << name << "\n" << app.dump();
    // It opens in the documents folder, not wherever the program was started.
    EXPECT_TRUE(app.waitFor(ax::role::PopUpButton, home + QStringLiteral("/Documents"), 5s)) << app.dump();
    if (const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !dir.isEmpty())
        QProcess::execute("import", {"-window", "root", dir + "/export-panel.png"});
    EXPECT_TRUE(app.press(QString::fromUtf8("취소")));
}

}  // namespace
