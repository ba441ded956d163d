// The transport over the child processes it is given: what it starts, and how a refused
// start, the child's output, its end and a stop reach the client.
#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexProcessTransport.h"
#include "foundation/Files.h"
#include "platform/testing/ScriptedChildProcesses.h"

#include "FileErrors.h"

#include <gtest/gtest.h>
#include <cerrno>

using namespace qm;
using qm::test::errnoOf;

namespace {

// The quoted argument with a space inside shows whether arguments pass through as a list: a
// shell-like split would break a="b c" in two or lose its quotes.
CodexLaunchConfiguration configuration() {
    CodexLaunchConfiguration c;
    c.executable = QStringLiteral("/opt/codex/bin/codex");
    c.profile = QStringLiteral("/home/ye/.local/share/Quillmere/ChatGPTConnection/Runtime");
    c.workspace = QStringLiteral("/home/ye/.local/share/Quillmere/ChatGPTConnection/Workspace");
    c.arguments = {QStringLiteral("app-server"), QStringLiteral("-c"), QStringLiteral("a=\"b c\"")};
    c.environment = {{QStringLiteral("CODEX_HOME"), c.profile}, {QStringLiteral("LANG"), QStringLiteral("ko_KR.UTF-8")}};
    return c;
}

}  // namespace

// Follows one child from before its start to after its end, as the state of the transport decides
// what a send does: EBADF without a child, the child's input while it runs, EPIPE once it has
// ended.
TEST(CodexTransportChild, StartsTheConfiguredProgramAndPassesBothWays) {
    auto processes = std::make_shared<ScriptedChildProcesses>();
    CodexProcessTransport transport(configuration(), processes);
    EXPECT_EQ(transport.processId(), -1);
    EXPECT_EQ(errnoOf([&] { transport.send("early\n"); }), EBADF);
    QByteArray received;
    int exits = 0;
    transport.start([&](QByteArray b) { received += b; }, [&] { ++exits; });
    ASSERT_EQ(processes->started(), 1u);
    const ChildProgram started = processes->program(0);
    EXPECT_EQ(started.executable, "/opt/codex/bin/codex");
    EXPECT_EQ(started.arguments, (QStringList{"app-server", "-c", "a=\"b c\""}));
    EXPECT_EQ(started.workingDirectory, "/home/ye/.local/share/Quillmere/ChatGPTConnection/Workspace");
    EXPECT_EQ(started.environment, (std::map<QString, QString>{
                                       {"CODEX_HOME", "/home/ye/.local/share/Quillmere/ChatGPTConnection/Runtime"},
                                       {"LANG", "ko_KR.UTF-8"}}));
    EXPECT_EQ(transport.processId(), 1000);

    transport.send("{\"id\":1}\n");
    EXPECT_EQ(processes->input(0), "{\"id\":1}\n");
    processes->output(0, "{\"id\":1,\"result\":{}}\n");
    // The output comes before the end, and the checks below expect both to have been passed on,
    // the exit exactly once.
    processes->end(0);
    EXPECT_EQ(received, "{\"id\":1,\"result\":{}}\n");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(errnoOf([&] { transport.send("late\n"); }), EPIPE);
    // One transport, one child.
    EXPECT_THROW(transport.start([](QByteArray) {}, [] {}), AIConnectionFailure);
    EXPECT_EQ(processes->started(), 1u);
}

TEST(CodexTransportChild, ARefusedStartIsAStartupFailure) {
    auto processes = std::make_shared<ScriptedChildProcesses>();
    // The system's error number does not reach the caller of start(); it gets the client's own
    // startupFailed instead.
    processes->refuseNextStart(EACCES);
    CodexProcessTransport transport(configuration(), processes);
    try {
        transport.start([](QByteArray) {}, [] {});
        FAIL() << "started";
    } catch (const AIConnectionFailure& f) {
        EXPECT_EQ(f.kind(), AIConnectionFailure::startupFailed);
    }
    // A refused start leaves the transport as it was before: no process id, and EBADF for a send.
    EXPECT_EQ(transport.processId(), -1);
    EXPECT_EQ(errnoOf([&] { transport.send("x\n"); }), EBADF);
    // Stopping must be accepted although there is no child to stop.
    transport.stop();
}

TEST(CodexTransportChild, AfterAStopNothingIsReportedAndTheChildIsAskedToEnd) {
    auto processes = std::make_shared<ScriptedChildProcesses>();
    QByteArray received;
    int exits = 0;
    {
        CodexProcessTransport transport(configuration(), processes);
        transport.start([&](QByteArray b) { received += b; }, [&] { ++exits; });
        transport.stop();
        EXPECT_TRUE(processes->isStopped(0));
        // The child is only asked to end, so it can still write and exit afterwards. Neither may
        // reach callbacks whose owner has finished with the transport.
        processes->output(0, "after\n");
        processes->end(0);
        // EBADF and not EPIPE: after a stop the transport acts as if it had no child, whether or
        // not the process has ended.
        EXPECT_EQ(errnoOf([&] { transport.send("x\n"); }), EBADF);
    }
    // Checked after the transport is gone, so its destruction is covered too.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(exits, 0);
    // Dropping a transport that was never stopped stops its child too.
    {
        CodexProcessTransport transport(configuration(), processes);
        transport.start([](QByteArray) {}, [] {});
    }
    // Index 1 is the second child, since both transports share the same `processes`.
    EXPECT_TRUE(processes->isStopped(1));
}
