/*
 * Exercises the client's line protocol against a scripted server: the handshake, the cutting of
 * output into lines, the matching of answers to calls, and what each kind of failure ends. A call
 * writes a request with a rising id and leaves a pending task; the tests read that id from the
 * last recorded line, feed back output and then wait for the task. Some faults end one call and
 * leave the connection up, while output that is not a JSON object or overruns the buffer ends
 * both. Session numbers tell an old child's output from the new one's.
 */
#include "CodexScriptedServer.h"

#include "ai/AIRequestCancelled.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

// client is built from server and dir by makeClient(), so it must stay declared after them.
class CodexClientCore : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedCodexServer> server = std::make_shared<ScriptedCodexServer>();
    QTemporaryDir dir;
    std::unique_ptr<CodexAppServerClient> client = makeClient();

    std::unique_ptr<CodexAppServerClient> makeClient(CodexTimeLimits limits = {}) {
        CodexAppServerClient::Options o;
        o.transportFactory = server->factory();
        o.root = dir.path() + "/ChatGPTConnection";
        o.limits = limits;
        return std::make_unique<CodexAppServerClient>(std::move(o));
    }
    void connect(const QString& path = "/opt/codex") { qm::waitFor(client->connect(path)); }
    // Sends a request and lets the client write it; the task waits for its answer.
    Task<json::JsonValue> call(const QString& method, std::chrono::milliseconds timeout = 20s) {
        // The line is written by the time this returns, so callers read its id from
        // server->lines.back() straight away, without a pump. A method with no handler stays
        // unanswered until the test replies.
        return client->rpc(method, json::JsonValue::object(), timeout);
    }
    static void pump() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(CodexClientCore, TheHandshakeIsTwoExactLinesAndIdsGoOnAcrossRestarts) {
    connect();
    ASSERT_EQ(server->lines.size(), 2u);
    EXPECT_EQ(server->lines[0].bytes,
              QByteArray(R"({"id":1,"method":"initialize","params":{"capabilities":{"experimentalApi":false},)"
                         R"("clientInfo":{"name":"quillmere","title":"퀼미어","version":"0.9.4"}}})"));
    EXPECT_EQ(server->lines[1].bytes, QByteArray(R"({"method":"initialized","params":{}})"));
    connect();  // the same path: no second start
    EXPECT_EQ(server->starts, 1);

    server->handlers["a/b"] = [](const json::JsonValue&) { return resultOf(R"({"v":2})"); };
    EXPECT_EQ(qm::waitFor(call("a/b")), parseJson(R"({"v":2})"));
    EXPECT_EQ(server->lines.back().id(), 2);

    server->exitChild();
    pump();
    EXPECT_FALSE(client->isConnected());
    // The id counter outlives the child: initialize and a/b used 1 and 2, so the second handshake
    // gets 3 and the next call 4.
    EXPECT_EQ(client->sequence(), 2);
    connect();
    EXPECT_EQ(server->starts, 2);
    EXPECT_EQ(server->requests("initialize").back().id(), 3);
    EXPECT_EQ(server->requests("initialize").back().session, 2);
    EXPECT_EQ(qm::waitFor(call("a/b")), parseJson(R"({"v":2})"));
    EXPECT_EQ(server->lines.back().id(), 4);
}

TEST_F(CodexClientCore, ChunkBoundariesCarryNoMeaning) {
    struct Row {
        const char* name;
        std::vector<QByteArray> chunks;
    };
    // ID1 and ID2 stand for the ids of the two calls and are filled in below. The split row cuts
    // inside the key "result" and again before a value, so the client has to keep a partial line
    // across chunks until its line feed arrives.
    const std::vector<Row> rows = {
        {"two in one", {R"({"id":ID1,"result":{"n":1}})"
                        "\n"
                        R"({"id":ID2,"result":{"n":2}})"
                        "\n"}},
        {"split over three", {R"({"id":ID1,"res)", R"(ult":{"n":1}})"
                                                   "\n"
                                                   R"({"id":ID2,"result":{"n")",
                              R"(:2}})"
                              "\n"}},
        {"empty lines", {"\n\n"
                         R"({"id":ID1,"result":{"n":1}})"
                         "\n\n",
                         "\n"
                         R"({"id":ID2,"result":{"n":2}})"
                         "\n\n"}},
    };
    connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Task<json::JsonValue> first = call("x");
        ASSERT_FALSE(server->lines.empty());
        // Must be read before the second call, which adds a new last line.
        const qint64 id1 = server->lines.back().id();
        Task<json::JsonValue> second = call("y");
        const qint64 id2 = server->lines.back().id();
        for (QByteArray chunk : row.chunks) {
            chunk.replace("ID1", QByteArray::number(id1)).replace("ID2", QByteArray::number(id2));
            server->output(chunk);
        }
        EXPECT_EQ(qm::waitFor(std::move(first)), parseJson(R"({"n":1})"));
        EXPECT_EQ(qm::waitFor(std::move(second)), parseJson(R"({"n":2})"));
        // Empty lines are skipped; they do not count as malformed output.
        EXPECT_TRUE(client->isConnected());
    }
}

TEST_F(CodexClientCore, TheBufferHoldsExactlySixteenMebibytes) {
    connect();
    // A whole line of exactly the limit, line feed included, is read.
    Task<json::JsonValue> big = call("big");
    ASSERT_FALSE(server->lines.empty());
    const QByteArray head = R"({"id":)" + QByteArray::number(server->lines.back().id()) + R"(,"result":{"p":")";
    const QByteArray tail = "\"}}";
    // The limit is 16 * 1024 * 1024 = 16777216 bytes, less the wrapping and 1 for the line feed.
    // With id 2 the head has 23 bytes and the tail 3, so pad is 16777189.
    const qsizetype pad = 16777216 - head.size() - tail.size() - 1;
    server->output(head + QByteArray(pad, 'a') + tail + '\n');
    EXPECT_EQ(QM_VALUE(qm::waitFor(std::move(big)).find("p")).toString().size(), pad);

    // The limit without a line feed is kept; one byte more ends the connection.
    Task<json::JsonValue> waiting = call("w");
    // 16777206 + 10 bytes fill the buffer exactly in two chunks, so the limit is on what is held
    // and not on a single chunk. The long line read above must have left the buffer, or this would
    // already overrun it.
    server->output(QByteArray(16777216 - 10, 'z'));
    server->output(QByteArray(10, 'z'));
    pump();
    EXPECT_TRUE(client->isConnected());
    server->output("z");
    EXPECT_EQ(failureOf(std::move(waiting)), AIConnectionFailure(AIConnectionFailure::malformedResponse));
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(server->stops, 1);
}

TEST_F(CodexClientCore, ResponsesEndTheirCallByTheirShape) {
    struct Row {
        const char* reply;  // after "id"
        std::optional<AIConnectionFailure> failure;
    };
    // An error object wins over a result, but an error that is not an object is passed over and
    // the result is used. A code that is missing or not an integer becomes -1, as "7", 1.5 and
    // true do. Without an error object the result must be an object, so null, a list and text are
    // malformed.
    const std::vector<Row> rows = {
        {R"("result":{"ok":true})", std::nullopt},
        {R"("result":{})", std::nullopt},
        {R"("error":{"code":-32000,"message":"x"})", AIConnectionFailure::requestFailedWith(-32000)},
        {R"("error":{"message":"no code"})", AIConnectionFailure::requestFailedWith(-1)},
        {R"("error":{"code":"7"})", AIConnectionFailure::requestFailedWith(-1)},
        {R"("error":{"code":1.5})", AIConnectionFailure::requestFailedWith(-1)},
        {R"("error":{"code":true})", AIConnectionFailure::requestFailedWith(-1)},
        {R"("error":{"code":7},"result":{})", AIConnectionFailure::requestFailedWith(7)},
        {R"("error":"text","result":{"x":1})", std::nullopt},
        {R"("result":null)", AIConnectionFailure::malformedResponse},
        {R"("result":[1])", AIConnectionFailure::malformedResponse},
        {R"("result":"ok")", AIConnectionFailure::malformedResponse},
        {R"("other":1)", AIConnectionFailure::malformedResponse},
    };
    connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        Task<json::JsonValue> task = call("m");
        ASSERT_FALSE(server->lines.empty());
        server->output("{\"id\":" + QByteArray::number(server->lines.back().id()) + "," + row.reply + "}\n");
        EXPECT_EQ(failureOf(std::move(task)), row.failure);
        // A malformed answer ends its own call and no more, unlike a malformed line.
        EXPECT_TRUE(client->isConnected());
    }
}

TEST_F(CodexClientCore, RequestsOfTheServerAreRefusedWithTheirOwnId) {
    connect();
    Task<json::JsonValue> waiting = call("m");
    ASSERT_FALSE(server->lines.empty());
    const qint64 id = server->lines.back().id();
    // A message with an id and a method is a request from the server, even when the method is not
    // text. The id is sent back as it came, whatever its JSON type.
    const std::vector<std::pair<QByteArray, QByteArray>> rows = {
        {R"({"id":"req-1","method":"item/tool/call","params":{}})", R"("req-1")"},
        {R"({"id":7,"method":"execCommand"})", "7"},
        {R"({"id":1.5,"method":"x","params":{}})", "1.5"},
        {R"({"id":{"a":[1]},"method":3})", R"({"a":[1]})"},
        {R"({"id":null,"method":"x"})", "null"},
    };
    for (const auto& [request, idText] : rows) {
        server->output(request + "\n");
        pump();
        EXPECT_EQ(server->lines.back().bytes,
                  R"({"error":{"code":-32601,"message":"Tools are disabled in Quillmere."},"id":)" + idText + "}");
        EXPECT_TRUE(client->isConnected());
    }
    // The client's own call is still pending under its id; refusing the server's requests has not
    // touched it.
    server->respond(id, parseJson(R"({"still":"here"})"));
    EXPECT_EQ(qm::waitFor(std::move(waiting)), parseJson(R"({"still":"here"})"));
}

TEST_F(CodexClientCore, ResponsesWithoutAnIntegerIdOrForNoPendingCallAreIgnored) {
    connect();
    Task<json::JsonValue> waiting = call("m");
    ASSERT_FALSE(server->lines.empty());
    const qint64 id = server->lines.back().id();
    // With id 2 the first two carry "2" as text and 2.5, neither of which may be turned into 2.
    // 999 is an integer that no call has. The rest are true, notifications and an empty object.
    // Each wrong result has its own number, so a mismatch shows which answer got through.
    for (const QByteArray& ignored :
         {"{\"id\":\"" + QByteArray::number(id) + "\",\"result\":{\"wrong\":1}}", "{\"id\":" + QByteArray::number(id) + ".5,\"result\":{\"wrong\":2}}",
          QByteArray(R"({"id":true,"result":{"wrong":3}})"), QByteArray(R"({"id":999,"result":{"wrong":4}})"),
          QByteArray(R"({"method":"note"})"), QByteArray(R"({"method":"note","params":[]})"), QByteArray(R"({})")}) {
        server->output(ignored + "\n");
    }
    pump();
    EXPECT_TRUE(client->isConnected());
    server->respond(id, parseJson(R"({"right":1})"));
    EXPECT_EQ(qm::waitFor(std::move(waiting)), parseJson(R"({"right":1})"));
}

TEST_F(CodexClientCore, ALateResponseAfterTheDeadlineIsIgnored) {
    connect();
    Task<json::JsonValue> slow = call("slow", 30ms);
    ASSERT_FALSE(server->lines.empty());
    const qint64 id = server->lines.back().id();
    EXPECT_EQ(failureOf(std::move(slow)), AIConnectionFailure(AIConnectionFailure::timeout));
    // The deadline has already ended the call, so this answer finds none to match and must not
    // upset the connection.
    server->respond(id, parseJson("{}"));
    pump();
    EXPECT_TRUE(client->isConnected());
    server->handlers["next"] = [](const json::JsonValue&) { return resultOf(R"({"n":1})"); };
    EXPECT_EQ(qm::waitFor(call("next")), parseJson(R"({"n":1})"));
}

TEST_F(CodexClientCore, OutputThatIsNotAnObjectEndsTheConnection) {
    // Valid JSON is not enough, as the list and the text show. A trailing comma, text after the
    // object and the byte 0xFF, which never occurs in UTF-8, end the connection too.
    for (const QByteArray& bad : {QByteArray("not json\n"), QByteArray("[1,2]\n"), QByteArray("\"text\"\n"),
                                  QByteArray("{\"id\":1,}\n"), QByteArray("{\"a\":1} x\n"), QByteArray("\xff\n")}) {
        connect();
        Task<json::JsonValue> waiting = call("m");
        server->output(bad);
        EXPECT_EQ(failureOf(std::move(waiting)), AIConnectionFailure(AIConnectionFailure::malformedResponse)) << bad.toStdString();
        EXPECT_FALSE(client->isConnected());
    }
}

TEST_F(CodexClientCore, TwoConnectsAtOnceShareOneStart) {
    // Both calls are made before either is waited for, so the second finds a start under way and
    // joins it instead of switching paths as a connected client would.
    Task<void> a = client->connect("/opt/codex");
    Task<void> b = client->connect("/elsewhere/codex");  // whatever its path
    qm::waitFor(std::move(a));
    qm::waitFor(std::move(b));
    EXPECT_EQ(server->starts, 1);
    EXPECT_EQ(server->requests("initialize").size(), 1u);

    // A failing start fails every waiter with its error.
    qm::waitFor(client->disconnect());
    // The disconnect comes first because connecting again to the path in use would start nothing
    // and never meet this flag.
    server->failStart = true;
    Task<void> c = client->connect("/opt/codex");
    Task<void> d = client->connect("/opt/codex");
    EXPECT_EQ(failureOf(std::move(c)), AIConnectionFailure(AIConnectionFailure::startupFailed));
    EXPECT_EQ(failureOf(std::move(d)), AIConnectionFailure(AIConnectionFailure::startupFailed));
    EXPECT_FALSE(client->isConnected());
}

TEST_F(CodexClientCore, AFailedHandshakeShutsDownWithItsError) {
    server->handlers["initialize"] = [](const json::JsonValue&) { return errorOf(R"({"code":-32602})"); };
    EXPECT_EQ(failureOf(client->connect("/opt/codex")), AIConnectionFailure::requestFailedWith(-32602));
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(server->stops, 1);
    // The refused handshake ends before the initialized notification is sent.
    EXPECT_EQ(server->methods(), std::vector<QString>{"initialize"});
}

TEST_F(CodexClientCore, AnotherPathStopsTheOldChildFirst) {
    connect("/a/codex");
    Task<json::JsonValue> pending = call("m");
    connect("/b/codex");
    // The switch fails the old child's pending call instead of leaving it to its deadline.
    EXPECT_EQ(failureOf(std::move(pending)), AIConnectionFailure(AIConnectionFailure::disconnected));
    EXPECT_EQ(server->starts, 2);
    EXPECT_TRUE(server->children[0]->stopped);
    EXPECT_TRUE(client->isConnected());
}

TEST_F(CodexClientCore, TheChildsExitFailsEveryPendingCallAndOldOutputChangesNothing) {
    connect();
    Task<json::JsonValue> a = call("a");
    ASSERT_FALSE(server->lines.empty());
    const qint64 idA = server->lines.back().id();
    Task<json::JsonValue> b = call("b");
    server->exitChild();
    EXPECT_EQ(failureOf(std::move(a)), AIConnectionFailure(AIConnectionFailure::disconnected));
    EXPECT_EQ(failureOf(std::move(b)), AIConnectionFailure(AIConnectionFailure::disconnected));

    connect();
    Task<json::JsonValue> c = call("c");
    const qint64 idC = server->lines.back().id();
    // The first child's late output and exit reach the client with its old session.
    server->output("garbage\n", 1);
    // Taken as current, the garbage would end the connection and this line would end c with "old",
    // as idC is its true id. The last argument is the session the output is sent under.
    server->output("{\"id\":" + QByteArray::number(idC) + ",\"result\":{\"from\":\"old\"}}\n", 1);
    server->exitChild(1);
    pump();
    EXPECT_TRUE(client->isConnected());
    server->respond(idC, parseJson(R"({"from":"new"})"));
    EXPECT_EQ(qm::waitFor(std::move(c)), parseJson(R"({"from":"new"})"));
    (void)idA;
}

TEST_F(CodexClientCore, AFailedWriteIsADisconnection) {
    connect();
    server->failSend = true;
    // The failed write ends the call at once as disconnected; it does not wait out its 20 s limit.
    EXPECT_EQ(failureOf(call("m")), AIConnectionFailure(AIConnectionFailure::disconnected));
}

TEST_F(CodexClientCore, NoRequestWithoutAChildOrWhenCancelled) {
    // rpc() does not start a child by itself, unlike snapshot().
    EXPECT_EQ(failureOf(call("m")), AIConnectionFailure(AIConnectionFailure::disconnected));
    connect();
    CancellationToken token;
    // Cancelled before the call, so nothing may reach the server; the unchanged line count shows
    // it.
    token.cancel();
    const size_t before = server->lines.size();
    EXPECT_THROW(qm::waitFor(client->rpc("m", json::JsonValue::object(), 20s, token)), AIRequestCancelled);
    EXPECT_EQ(server->lines.size(), before);
    // Cancelled while waiting: the call ends, a later answer is ignored.
    CancellationToken later;
    Task<json::JsonValue> waiting = client->rpc("m", json::JsonValue::object(), 20s, later);
    later.cancel();
    EXPECT_THROW(qm::waitFor(std::move(waiting)), AIRequestCancelled);
    ASSERT_FALSE(server->lines.empty());
    server->respond(server->lines.back().id(), parseJson("{}"));
    pump();
    EXPECT_TRUE(client->isConnected());
}

TEST_F(CodexClientCore, AnIsolatedClientCreatesNothing) {
    CodexAppServerClient::Options o;
    o.root = dir.path() + "/data/ChatGPTConnection";
    // With this switch on, connect() and snapshot() fail as isolated before a directory is made;
    // not even the parent, data, appears.
    o.isDisabled = [] { return true; };
    CodexAppServerClient isolated(std::move(o));
    EXPECT_EQ(failureOf(isolated.connect("/usr/bin/true")), AIConnectionFailure(AIConnectionFailure::isolated));
    EXPECT_EQ(failureOf(isolated.snapshot("")), AIConnectionFailure(AIConnectionFailure::isolated));
    EXPECT_FALSE(QFile::exists(dir.path() + "/data"));
}
