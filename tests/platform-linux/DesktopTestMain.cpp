// This program's own entry point (it replaces tests/support/TestMain.cpp, which it otherwise
// follows): round trips through the X11 clipboard need Qt's xcb platform, not offscreen, so
// inside a desktop session the X server is used.
#include "DesktopSession.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <csignal>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("QT_QPA_PLATFORM", qm::test::desktopRequested() && qm::test::xServerAnswers() ? "xcb" : "offscreen");
    // The test process is the automation client; it need not publish its own widgets.
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qunsetenv("QT_ACCESSIBILITY");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
