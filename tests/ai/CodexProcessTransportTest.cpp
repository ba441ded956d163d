#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexProcessTransport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include "ChildCallbacks.h"

#include <gtest/gtest.h>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <future>
#include <csignal>
#include <mutex>
#include <thread>

using namespace qm;
using qm::test::waitUntilGone;
using namespace std::chrono_literals;

namespace {

// What the transport's callbacks saw, from whichever thread they ran on.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<QByteArray> chunks;
    int exits = 0;
    int chunksAfterExit = 0;

    test::CallbackHold hold;

    std::function<void(QByteArray)> onData() {
        return [this, t = hold.token()](QByteArray b) {
            std::lock_guard lock(mutex);
            if (exits) ++chunksAfterExit;
            chunks.push_back(std::move(b));
            changed.notify_all();
        };
    }
    std::function<void()> onExit() {
        return [this, t = hold.token()] {
            std::lock_guard lock(mutex);
            ++exits;
            changed.notify_all();
        };
    }
    QByteArray joined() {
        std::lock_guard lock(mutex);
        QByteArray all;
        for (const auto& c : chunks) all += c;
        return all;
    }
    // True once the transport holds neither callback (and no call of one is under way).
    bool callbacksReleased() { return hold.released(); }
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, done);
    }
    // A call under way when the transport stopped may still end later: it must not outlive this.
    // Declare the recorder before the transport, so the transport is stopped first.
    ~Recorder() { callbacksReleased(); }
};

class CodexProcessTransportTest : public ::testing::Test {
protected:
    CodexLaunchConfiguration configuration(QStringList arguments) {
        QDir().mkpath(workspace());
        CodexLaunchConfiguration c;
        c.executable = QStringLiteral(QM_FAKE_CODEX);
        c.profile = dir.path() + "/Runtime";
        c.workspace = workspace();
        c.arguments = QStringList{"--transport"} + arguments;
        c.environment = {{"PATH", "/usr/bin:/bin"}, {"CODEX_HOME", c.profile}, {"LANG", "ko_KR.UTF-8"}};
        return c;
    }
    QString workspace() const { return dir.path() + "/Workspace"; }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CodexProcessTransportTest, TheChildGetsTheArgumentVectorEnvironmentAndFoldersOfItsConfiguration) {
    qputenv("QM_TRANSPORT_TEST_SECRET", "leak");
    Recorder r;
    CodexProcessTransport transport(configuration({"report", "two words", "$HOME;`id`"}));
    transport.start(r.onData(), r.onExit());
    ASSERT_TRUE(r.waitFor([&] { return !r.chunks.empty() && r.chunks.back().endsWith('\n'); }));
    const QJsonObject report = QJsonDocument::fromJson(r.joined()).object();
    EXPECT_EQ(report["arguments"].toArray(),
              (QJsonArray{QM_FAKE_CODEX, "--transport", "report", "two words", "$HOME;`id`"}));
    EXPECT_EQ(report["environment"].toObject(),
              (QJsonObject{{"PATH", "/usr/bin:/bin"}, {"CODEX_HOME", dir.path() + "/Runtime"}, {"LANG", "ko_KR.UTF-8"}}));
    EXPECT_EQ(report["cwd"].toString(), workspace());
    EXPECT_EQ(report["stderr"].toString(), "/dev/null");
    EXPECT_TRUE(report["sigpipeDefault"].toBool());
    EXPECT_FALSE(report["fd3Open"].toBool());
    transport.stop();
    qunsetenv("QM_TRANSPORT_TEST_SECRET");
}

TEST_F(CodexProcessTransportTest, OutputArrivesInOrderInBoundedNonEmptyChunks) {
    struct Row {
        QStringList arguments;
        QByteArray expected;
        size_t minimumChunks;
    };
    const std::vector<Row> rows = {
        {{"two-lines"}, "first line\nsecond line\n", 1},
        {{"long-line", "300000"}, QByteArray(300000, 'x') + '\n', 5},
    };
    for (const Row& row : rows) {
        Recorder r;
        CodexProcessTransport transport(configuration(row.arguments));
        transport.start(r.onData(), r.onExit());
        ASSERT_TRUE(r.waitFor([&] {
            qsizetype n = 0;
            for (const auto& c : r.chunks) n += c.size();
            return n >= row.expected.size();
        }));
        EXPECT_EQ(r.joined(), row.expected);
        std::lock_guard lock(r.mutex);
        EXPECT_GE(r.chunks.size(), row.minimumChunks);
        for (const auto& c : r.chunks) {
            EXPECT_GT(c.size(), 0);
            EXPECT_LE(c.size(), 65536);
        }
    }
}

TEST_F(CodexProcessTransportTest, AChildThatEndsByItselfIsReportedOnceAfterItsOutput) {
    Recorder r;
    CodexProcessTransport transport(configuration({"exit"}));
    transport.start(r.onData(), r.onExit());
    ASSERT_TRUE(r.waitFor([&] { return r.exits > 0; }));
    ASSERT_TRUE(r.callbacksReleased());
    EXPECT_EQ(r.joined(), "last words\n");
    std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.exits, 1);
    EXPECT_EQ(r.chunksAfterExit, 0);
    EXPECT_TRUE(waitUntilGone(transport.processId()));
}

TEST_F(CodexProcessTransportTest, StoppingReportsNothingAndTheChildIsReaped) {
    Recorder r;
    auto transport = std::make_unique<CodexProcessTransport>(configuration({"echo"}));
    transport->start(r.onData(), r.onExit());
    transport->send("hello\n");
    ASSERT_TRUE(r.waitFor([&] { return !r.chunks.empty(); }));
    const qint64 pid = transport->processId();
    transport->stop();
    transport->stop();  // a second stop does nothing further
    transport.reset();
    EXPECT_TRUE(waitUntilGone(pid));
    ASSERT_TRUE(r.callbacksReleased());
    EXPECT_EQ(r.joined(), "hello\n");
    std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.exits, 0);
}

// Neither stopping nor dropping the transport waits for the child: one that ignores the
// request to end is still running when both have returned (were either to wait, this test
// would never get past them).
TEST_F(CodexProcessTransportTest, StoppingDoesNotWaitForAChildThatIgnoresIt) {
    Recorder r;
    auto transport = std::make_unique<CodexProcessTransport>(configuration({"ignores-stop"}));
    transport->start(r.onData(), r.onExit());
    ASSERT_TRUE(r.waitFor([&] { return !r.chunks.empty(); }));
    ASSERT_EQ(r.joined(), "ready\n");  // its SIGTERM handler is set
    const qint64 pid = transport->processId();
    transport->stop();
    transport.reset();
    EXPECT_EQ(::kill(pid_t(pid), 0), 0) << "the child should still be running";
    ::kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(waitUntilGone(pid));
    ASSERT_TRUE(r.callbacksReleased());
    std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.exits, 0);
}

TEST_F(CodexProcessTransportTest, SendingAfterTheChildEndedFailsWithoutEndingThisProcess) {
    Recorder r;
    CodexProcessTransport transport(configuration({"exit"}));
    transport.start(r.onData(), r.onExit());
    ASSERT_TRUE(r.waitFor([&] { return r.exits > 0; }));
    // The child is gone: writing fails with an error and this process goes on.
    EXPECT_THROW(
        {
            for (int i = 0; i < 4; ++i) transport.send(QByteArray(70000, 'y'));
        },
        std::exception);
    transport.stop();
    transport.stop();
    EXPECT_THROW(transport.send("x\n"), std::exception);
    std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.exits, 1);
}

TEST_F(CodexProcessTransportTest, AProgramRemovedAfterItsConfigurationFailsToStart) {
    QFile::copy(QM_FAKE_CODEX, dir.path() + "/codex");
    QFile(dir.path() + "/codex").setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    auto c = configuration({"two-lines"});
    c.executable = dir.path() + "/codex";
    QFile::remove(c.executable);
    for (auto broken : {c, [&] {
                            auto noFolder = configuration({"two-lines"});
                            noFolder.workspace = dir.path() + "/missing";
                            return noFolder;
                        }()}) {
        Recorder r;
        CodexProcessTransport transport(broken);
        try {
            transport.start(r.onData(), r.onExit());
            FAIL() << "started";
        } catch (const AIConnectionFailure& f) {
            EXPECT_EQ(f.kind(), AIConnectionFailure::startupFailed);
        }
        EXPECT_THROW(transport.send("x\n"), std::exception);
        transport.stop();
        ASSERT_TRUE(r.callbacksReleased());
        std::lock_guard lock(r.mutex);
        EXPECT_EQ(r.exits, 0);
        EXPECT_TRUE(r.chunks.empty());
    }
}

// A callback may take a lock that another thread holds while it asks the transport something:
// the transport's own lock is not held around the call.
TEST_F(CodexProcessTransportTest, ACallbackThatTakesALockDoesNotDeadlockWithTheTransport) {
    // The callback's lock lives as long as the callback: a call under way may end after stop().
    struct Shared {
        std::mutex appLock;
        std::atomic_bool entered = false;
    };
    auto shared = std::make_shared<Shared>();
    test::CallbackHold hold;
    std::unique_lock held(shared->appLock);
    CodexProcessTransport transport(configuration({"two-lines"}));
    transport.start(
        [shared, t = hold.token()](QByteArray) {
            shared->entered = true;
            std::lock_guard lock(shared->appLock);
        },
        [shared, t = hold.token()] {});
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!shared->entered && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(shared->entered);
    // The callback now waits for appLock; this thread holds it and calls into the transport.
    auto asked = std::async(std::launch::async, [&] { return transport.processId(); });
    const bool answered = asked.wait_for(10s) == std::future_status::ready;
    held.unlock();  // lets a deadlocked reader go, so the test ends either way
    EXPECT_TRUE(answered) << "the transport held its lock while the callback waited for another";
    EXPECT_GT(asked.get(), 0);
    transport.stop();
    EXPECT_TRUE(hold.released()) << "a callback was still held ten seconds after stop()";
}
