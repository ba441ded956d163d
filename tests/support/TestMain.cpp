#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <csignal>

// Every test program runs with its own throw-away config and data folders,
// so no test ever touches the user's real settings.
int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
