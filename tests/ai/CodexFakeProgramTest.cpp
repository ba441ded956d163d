// The client over the real transport, talking to the stand-in app server program.
#include "CodexProgramWorld.h"
#include "CodexScriptedServer.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

// QM_FAKE_CODEX must expand to a string literal, since QStringLiteral takes nothing else.
const QString kFake = QStringLiteral(QM_FAKE_CODEX);

Task<json::JsonValue> call(CodexAppServerClient& c, const char* method, std::chrono::milliseconds limit = 20s) {
    return c.rpc(QString::fromLatin1(method), json::JsonValue::object(), limit);
}

}  // namespace

TEST(CodexFakeProgram, TheHandshakeAndAnswersGoThroughTheRealPipe) {
    // Declared before the client, here and in the other tests, so that the client is destroyed
    // first.
    CodexProgramWorld world;
    // The greeting is one JSON line held as escaped text. It has a method but no id, so the client
    // gives no answer: received() shows just the three lines of the client's own.
    world.writeScript(R"({"greeting":["{\"method\":\"remoteControl/status/changed\",\"params\":{}}"],
                          "methods":{"account/read":{"result":{"account":null}}}})");
    auto client = world.client();
    qm::waitFor(client->connect(kFake));
    EXPECT_EQ(qm::waitFor(client->rpc("account/read", parseJson(R"({"refreshToken":false})"), 20s)),
              parseJson(R"({"account":null})"));
    const QList<QByteArray> lines = world.received();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray(R"({"id":1,"method":"initialize","params":{"capabilities":{"experimentalApi":false},)"
                                   R"("clientInfo":{"name":"quillmere","title":"퀼미어","version":"0.9.4"}}})"));
    EXPECT_EQ(lines[1], QByteArray(R"({"method":"initialized","params":{}})"));
    EXPECT_EQ(lines[2], QByteArray(R"({"id":2,"method":"account/read","params":{"refreshToken":false}})"));
    EXPECT_TRUE(world.workspaceIsEmpty());
    qm::waitFor(client->disconnect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(world.childrenGone());
}

TEST(CodexFakeProgram, BrokenOutputEndsTheConnection) {
    struct Row {
        const char* name;
        QByteArray step;
        AIConnectionFailure failure;
    };
    // The first three steps are silent, so the failure comes from the output itself and not from
    // an answer. 16777217 bytes without a line feed are one more than the 16 MiB buffer holds. An
    // exit gives disconnected and not malformedResponse, even with code 0.
    const std::vector<Row> rows = {
        {"garbage line", R"({"lines":["this is not json"],"silent":true})", AIConnectionFailure::malformedResponse},
        {"array line", R"({"lines":["[1,2,3]"],"silent":true})", AIConnectionFailure::malformedResponse},
        {"oversize line", R"({"unterminated":16777217,"silent":true})", AIConnectionFailure::malformedResponse},
        {"exit on its own", R"({"exit":0})", AIConnectionFailure::disconnected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CodexProgramWorld world;
        world.writeScript(R"({"methods":{"m":)" + row.step + "}}");
        auto client = world.client();
        qm::waitFor(client->connect(kFake));
        EXPECT_EQ(failureOf(call(*client, "m")), row.failure);
        EXPECT_FALSE(client->isConnected());
        // The next connect starts a new child, and ids go on.
        qm::waitFor(client->connect(kFake));
        EXPECT_TRUE(client->isConnected());
        // 1 was the first handshake, 2 the broken call and 3 the new handshake.
        EXPECT_EQ(client->sequence(), 3);
        qm::waitFor(client->disconnect());
    }
}

TEST(CodexFakeProgram, SilenceEndsTheCallAtItsLimitAndTheConnectionStays) {
    CodexProgramWorld world;
    // Successive calls of m take successive steps: the first gets no reply, the second gets its
    // result.
    world.writeScript(R"({"methods":{"m":[{"silent":true},{"result":{"second":true}}]}})");
    // Only the silent call has the short limit: the handshake of a slowly starting program
    // (a loaded machine, a sanitizer build) keeps the usual one.
    auto client = world.client();
    qm::waitFor(client->connect(kFake));
    EXPECT_EQ(failureOf(call(*client, "m", 300ms)), AIConnectionFailure(AIConnectionFailure::timeout));
    EXPECT_TRUE(client->isConnected());
    // The same connection serves this call, since the timeout ended just the one before it.
    EXPECT_EQ(qm::waitFor(call(*client, "m")), parseJson(R"({"second":true})"));
}

TEST(CodexFakeProgram, AProgramThatIsMissingOrWorkspaceThatIsNotEmptyNeverStarts) {
    CodexProgramWorld world;
    auto client = world.client();
    EXPECT_EQ(failureOf(client->connect(world.dir.path() + "/no-codex")), AIConnectionFailure(AIConnectionFailure::runtimeMissing));
    // This run shows that the program and the workspace are accepted as they are, so the refusal
    // further down is due to the file.
    qm::waitFor(client->connect(kFake));
    qm::waitFor(client->disconnect());
    // The leading dot makes this a hidden file on Unix, which a plain directory listing would
    // leave out; it must count as content too.
    QFile f(world.workspace() + "/.left-behind");
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_EQ(failureOf(client->connect(kFake)), AIConnectionFailure(AIConnectionFailure::unsafeRuntimeDirectory));
    EXPECT_FALSE(client->isConnected());
}

namespace {

// A signed-in account with one model, and a turn whose answer needs cleaning.
const QByteArray kTurnScript = R"({"methods":{
  "account/read":{"result":{"account":{"type":"chatgpt","email":"a@b.kr","planType":"plus"}}},
  "model/list":{"result":{"data":[{"model":"m1","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"}]}},
  "thread/start":{"result":{"thread":{"id":"thr"}}},
  "turn/start":{"result":{"turn":{"id":"turn"}},"notifications":[
    {"method":"item/started","params":{"threadId":"thr","turnId":"turn","item":{"type":"reasoning","id":"r"}}},
    {"method":"item/completed","params":{"threadId":"thr","turnId":"turn","item":{"type":"agentMessage","id":"c","phase":"commentary","text":"살펴보는 중"}}},
    {"method":"item/completed","params":{"threadId":"thr","turnId":"turn","item":{"type":"agentMessage","id":"a","text":"```text\n결과: 은혜로운 아침입니다.\n```"}}},
    {"method":"turn/completed","params":{"threadId":"thr","turn":{"id":"turn","status":"completed","error":null}}}]}}})";

}  // namespace

TEST(CodexFakeProgram, ARewriteThroughTheRealPipeReturnsTheCleanedText) {
    CodexProgramWorld world;
    world.writeScript(kTurnScript);
    auto client = world.client();
    const AIRequestConfiguration configuration{AIProvider::chatGPT, "m1", std::nullopt, kFake};
    // rewrite() runs the whole chain from connecting to the end of the turn. The script's first
    // message is marked commentary and is not returned; from the second the code fence and the
    // leading label are taken off.
    EXPECT_EQ(qm::waitFor(client->rewrite("은혜로운 아침 입니다", "맞춤법을 고쳐 주세요.", configuration, {})),
              "은혜로운 아침입니다.");
    const QList<QByteArray> lines = world.received();
    // These are initialize, initialized, account/read, model/list, thread/start and turn/start.
    // initialized has no id, so index 4 carries id 4 and index 5 carries id 5.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[4].startsWith(R"({"id":4,"method":"thread/start",)"));
    EXPECT_TRUE(lines[5].startsWith(R"({"id":5,"method":"turn/start",)"));
    // The workspace must still be empty after a turn, because the next connect refuses one that
    // holds a file.
    EXPECT_TRUE(world.workspaceIsEmpty());
    EXPECT_TRUE(client->isConnected());
}
