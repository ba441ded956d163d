// The application as a desktop program: what it says about its own configuration when it
// starts, over the accessibility bus.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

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

// A start that cannot reach the session bus (another bus, or none) while the application runs
// finds the lock on its folders: it says why in Korean, opens nothing of its own and ends with 1.
TEST(AppStartupDesktop, AStartWithoutTheSessionBusIsRefusedByTheRunningInstancesLock) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();

    QProcess second;
    QProcessEnvironment env = app.secondStartEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + app.homePath("no-bus"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QM_APP_BINARY), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    const QString refusal = QString::fromUtf8(
        "퀼미어가 이미 실행 중입니다. 같은 설정과 템플릿을 두 곳에서 쓰지 않도록 새로 열지 않았습니다. "
        "실행 중인 퀼미어 창을 사용해 주세요.");
    QByteArray said;
    const bool refused = pumpUntil(
        [&] {
            said += second.readAllStandardError();
            return QString::fromUtf8(said).contains(refusal);
        },
        30s);
    EXPECT_TRUE(refused) << said.toStdString();
    // The refusal is shown in a window of its own until the user closes it.
    const bool shown = pumpUntil([&] { return !topLevelWindowProperty(second.processId(), "_NET_WM_WINDOW_TYPE").empty(); }, 30s);
    EXPECT_TRUE(shown) << "the second start showed no window";
    second.terminate();
    ASSERT_TRUE(second.waitForFinished(30000)) << "the refused start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    // The first is still the one running on those folders.
    EXPECT_EQ(::kill(app.pid(), 0), 0);
}

// The windows carry the application's own icon (the one installed for the launcher): at 128
// pixels, the deep blue ground below the page and the page's paper.
TEST(AppStartupDesktop, TheWindowShowsTheApplicationsIcon) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    std::vector<unsigned long> icons;
    pumpUntil([&] { return !(icons = topLevelWindowProperty(app.pid(), "_NET_WM_ICON")).empty(); }, 30s);
    ASSERT_FALSE(icons.empty()) << "no window of the application has an icon";
    // Width, height, then ARGB pixels row by row, for each size in turn.
    std::optional<size_t> at128;
    for (size_t i = 0; i + 2 <= icons.size(); i += 2 + icons[i] * icons[i + 1])
        if (icons[i] == 128 && icons[i + 1] == 128) at128 = i + 2;
    ASSERT_TRUE(at128) << "no 128-pixel image among the window's icons";
    auto pixel = [&](int x, int y) { return icons[*at128 + size_t(y) * 128 + size_t(x)] & 0xFFFFFFFFu; };
    EXPECT_EQ(pixel(20, 100), 0xFF2F4A7Au);  // the ground
    EXPECT_EQ(pixel(36, 90), 0xFFF8F4EAu);   // the page
    EXPECT_EQ(pixel(2, 2) >> 24, 0u);        // outside the rounded square: transparent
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
        EXPECT_TRUE(app.waitFor(ax::role::Button, QString::fromUtf8(name), 20s)) << name << "\n"
                                                                                 << app.dump();
    // It opens in the documents folder, not wherever the program was started.
    EXPECT_TRUE(app.waitFor(ax::role::PopUpButton, home + QStringLiteral("/Documents"), 5s)) << app.dump();
    if (const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !dir.isEmpty())
        QProcess::execute("import", {"-window", "root", dir + "/export-panel.png"});
    EXPECT_TRUE(app.press(QString::fromUtf8("취소")));
}

}  // namespace
