/*
 * Checks how the client reads accounts and models, signs in and signs out, with the server's side
 * played by a scripted object. A test registers replies under method names, calls the client, then
 * compares the result or failure with the lines the server recorded. Replies must be registered
 * before the call that needs them. One server and one client serve a whole test, so ids and
 * recorded lines keep growing from row to row. The client holds the login in progress: beginLogin
 * opens it, and the end of its wait, a cancel or the child's exit closes it.
 */
#include "CodexScriptedServer.h"

#include "ai/AIRequestCancelled.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

const QStringList kHosts = {"auth.example.test", "auth0.example.test", "chat.example.test"};

// Declaration order matters: makeClient() runs as the initializer of client and reads server, dir
// and limits, so they must stay above it. Members are destroyed in reverse, which takes the client
// down before the directory.
class CodexAccount : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedCodexServer> server = std::make_shared<ScriptedCodexServer>();
    QTemporaryDir dir;
    CodexTimeLimits limits;
    std::unique_ptr<CodexAppServerClient> client = makeClient();

    std::unique_ptr<CodexAppServerClient> makeClient() {
        CodexAppServerClient::Options o;
        o.transportFactory = server->factory();
        o.root = dir.path() + "/ChatGPTConnection";
        o.limits = limits;
        o.loginHosts = kHosts;
        return std::make_unique<CodexAppServerClient>(std::move(o));
    }
    // Parses the reply once and hands out the same value for each request of that method. A second
    // call for a method replaces its handler, which the row loops rely on.
    void answer(const QString& method, const char* result) {
        const json::JsonValue r = resultOf(result);
        server->handlers[method] = [r](const json::JsonValue&) { return r; };
    }
    void answerPages(std::vector<QByteArray> pages) {
        // Held by shared pointer so that copies of the handler count together. Each answerPages()
        // call starts a new count at page 0.
        auto n = std::make_shared<size_t>(0);
        server->handlers["model/list"] = [pages, n](const json::JsonValue&) {
            // Past the end the last page repeats: with 2 pages, three requests get pages 0, 1, 1.
            // The list must not be empty, since size() - 1 would then wrap round.
            const QByteArray page = pages[std::min(*n, pages.size() - 1)];
            ++*n;
            return resultOf(page.constData());
        };
    }
    // Runs what is already queued, several times over because handling one event may post another.
    // Needed where no task is being waited for, as after a notification or an exit.
    static void pump() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::vector<QByteArray> bytesOf(const QString& method) const {
        std::vector<QByteArray> out;
        for (const auto& l : server->requests(method)) out.push_back(l.bytes);
        return out;
    }
};

const char* kSignedIn = R"({"account":{"type":"chatgpt","email":"pastor@example.kr","planType":"plus"}})";
const char* kOneModel =
    R"({"data":[{"id":"m1","displayName":"Model One","supportedReasoningEfforts":[{"reasoningEffort":"low"},{"reasoningEffort":"high"}],"defaultReasoningEffort":"low","isDefault":true}]})";

}  // namespace

TEST_F(CodexAccount, ASnapshotReadsTheAccountThenTheModels) {
    answer("account/read", kSignedIn);
    answer("model/list", kOneModel);
    const ChatGPTConnectionSnapshot s = qm::waitFor(client->snapshot("/opt/codex"));
    EXPECT_EQ(s.account, (ChatGPTAccount{QString("pastor@example.kr"), "plus"}));
    EXPECT_EQ(s.models, (std::vector<AIModelCapability>{{"m1", "Model One", {"low", "high"}, "low", true}}));
    EXPECT_EQ(server->methods(), (std::vector<QString>{"initialize", "initialized", "account/read", "model/list"}));
    // The handshake took id 1 and its notification has none, so the account read is 2 and the
    // model list 3. Comparing raw bytes also pins the key order.
    EXPECT_EQ(server->lines[2].bytes, QByteArray(R"({"id":2,"method":"account/read","params":{"refreshToken":false}})"));
    EXPECT_EQ(server->lines[3].bytes, QByteArray(R"({"id":3,"method":"model/list","params":{"includeHidden":false,"limit":100}})"));
}

TEST_F(CodexAccount, TheAccountIsReadByItsShape) {
    struct Row {
        const char* result;
        std::optional<ChatGPTAccount> account;
        std::optional<AIConnectionFailure> failure;
    };
    // Three outcomes: no account object gives a snapshot without an account, the exact type
    // chatgpt gives an account, and another or missing type is signedOut, even when just the case
    // differs. A plan that is missing or not text becomes "unknown" and such an email becomes
    // nullopt, but an empty email stays an empty string.
    const std::vector<Row> rows = {
        {R"({})", std::nullopt, std::nullopt},
        {R"({"account":null})", std::nullopt, std::nullopt},
        {R"({"account":"chatgpt"})", std::nullopt, std::nullopt},
        {R"({"account":{"type":"chatgpt"}})", ChatGPTAccount{std::nullopt, "unknown"}, std::nullopt},
        {R"({"account":{"type":"chatgpt","email":7,"planType":false}})", ChatGPTAccount{std::nullopt, "unknown"}, std::nullopt},
        {R"({"account":{"type":"chatgpt","email":"","planType":"pro"}})", ChatGPTAccount{QString(""), "pro"}, std::nullopt},
        {R"({"account":{"type":"apiKey"}})", std::nullopt, AIConnectionFailure::signedOut},
        {R"({"account":{"email":"a@b.c"}})", std::nullopt, AIConnectionFailure::signedOut},
        {R"({"account":{"type":"ChatGPT"}})", std::nullopt, AIConnectionFailure::signedOut},
    };
    answer("model/list", kOneModel);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        answer("account/read", row.result);
        const size_t before = server->requests("model/list").size();
        try {
            const ChatGPTConnectionSnapshot s = qm::waitFor(client->snapshot("/opt/codex"));
            EXPECT_FALSE(row.failure);
            EXPECT_EQ(s.account, row.account);
            // Models are asked for only after an account was found: the {} reply adds no request,
            // a chatgpt account adds one.
            EXPECT_EQ(server->requests("model/list").size(), before + (row.account ? 1 : 0));
            if (!row.account) { EXPECT_TRUE(s.models.empty()); }
        } catch (const AIConnectionFailure& f) {
            EXPECT_EQ(std::optional(f), row.failure);
        }
    }
}

TEST_F(CodexAccount, ModelEntriesFollowTheirRulesInOrder) {
    answer("account/read", kSignedIn);
    // Three of these 11 entries survive. Only a boolean true hides a model, so "hidden":"true" is
    // kept. The name comes from model, else from id, and an entry with neither is dropped. Efforts
    // that are empty, missing or not text are discarded, and the default must be among those left,
    // which removes default-missing and only-empty. The second "shown" loses to the first.
    answerPages({R"({"data":[
        {"model":"hidden","hidden":true,"supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"},
        {"model":"shown","hidden":"true","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"},
        {"displayName":"no id","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"},
        {"id":"only-id","model":5,"supportedReasoningEfforts":[{"reasoningEffort":"low"},{"reasoningEffort":""},{"x":1},{"reasoningEffort":3}],"defaultReasoningEffort":"low","isDefault":"yes"},
        {"model":"no-efforts","defaultReasoningEffort":"low"},
        {"model":"efforts-not-objects","supportedReasoningEfforts":["low"],"defaultReasoningEffort":"low"},
        {"model":"default-not-text","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":1},
        {"model":"default-missing","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"high"},
        {"model":"only-empty","supportedReasoningEfforts":[{"reasoningEffort":""}],"defaultReasoningEffort":""},
        {"model":"shown","displayName":"second","supportedReasoningEfforts":[{"reasoningEffort":"high"}],"defaultReasoningEffort":"high"},
        {"model":"m2","id":"other","displayName":"Two","supportedReasoningEfforts":[{"reasoningEffort":"medium"},{"reasoningEffort":"high"}],"defaultReasoningEffort":"high","isDefault":false}
      ],"nextCursor":"c1"})",
                 R"({"data":[{"model":"m2","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"},
                             {"model":"m3","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low","isDefault":true}],
                    "nextCursor":null})"});
    const ChatGPTConnectionSnapshot s = qm::waitFor(client->snapshot("/opt/codex"));
    // A missing display name falls back to the model name, and isDefault counts only as a boolean,
    // so "yes" gives false. The m2 of page two is dropped as a duplicate, so the efforts from page
    // one stay.
    const std::vector<AIModelCapability> expected = {
        {"shown", "shown", {"low"}, "low", false},
        {"only-id", "only-id", {"low"}, "low", false},
        {"m2", "Two", {"medium", "high"}, "high", false},
        {"m3", "m3", {"low"}, "low", true},
    };
    EXPECT_EQ(s.models, expected);
    EXPECT_EQ(bytesOf("model/list")[1],
              QByteArray(R"({"id":4,"method":"model/list","params":{"cursor":"c1","includeHidden":false,"limit":100}})"));
}

TEST_F(CodexAccount, PagingEndsOnANullCursorAndRefusesLoops) {
    answer("account/read", kSignedIn);
    // Takes the cursor as raw JSON text: text cursors must bring their own quotes, while 7 and
    // null go in bare.
    auto pageWith = [](const QByteArray& cursor) {
        return R"({"data":[],"nextCursor":)" + cursor + "}";
    };
    struct Row {
        const char* name;
        std::vector<QByteArray> pages;
        size_t requests;
        bool fails;
    };
    // Both lists hold 21 pages. twenty names c1 to c20 and then ends with null; twentyOne still
    // names a cursor on its last page.
    std::vector<QByteArray> twentyOne, twenty;
    for (int i = 1; i <= 21; ++i) twentyOne.push_back(pageWith("\"c" + QByteArray::number(i) + "\""));
    for (int i = 1; i <= 20; ++i) twenty.push_back(pageWith("\"c" + QByteArray::number(i) + "\""));
    twenty.push_back(pageWith("null"));
    // For the repeated cursor the requests carry none, then a, then b; the third answer names a
    // again and the listing fails without a fourth request. Twenty cursors may be followed, so c21
    // is refused and not requested. A cursor that is not text ends paging like null. An element
    // that is not an object fails the whole listing, whereas an unusable object is skipped.
    const std::vector<Row> rows = {
        {"null cursor", {pageWith("null")}, 1, false},
        {"cursor not text", {pageWith("7")}, 1, false},
        {"repeated cursor", {pageWith("\"a\""), pageWith("\"b\""), pageWith("\"a\"")}, 3, true},
        {"twenty cursors", twenty, 21, false},
        {"a twenty-first cursor", twentyOne, 21, true},
        {"data not a list", {R"({"data":{}})"}, 1, true},
        {"data missing", {R"({"nextCursor":null})"}, 1, true},
        {"an element not an object", {R"({"data":[{"model":"a","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"},"b"]})"}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        answerPages(row.pages);
        const size_t before = server->requests("model/list").size();
        const auto failure = failureOf(client->snapshot("/opt/codex"));
        EXPECT_EQ(failure, row.fails ? std::optional(AIConnectionFailure(AIConnectionFailure::malformedResponse)) : std::nullopt);
        EXPECT_EQ(server->requests("model/list").size() - before, row.requests);
    }
}

TEST_F(CodexAccount, OnlyAnOfficialSignInAddressIsAccepted) {
    struct Row {
        const char* result;
        bool accepted;
        const char* cancelled;  // login id of the cancel request, if one is sent
    };
    // An explicit port 443 is the https default and passes; 8443 does not. A user part is refused
    // even before an accepted host, and a wrong type despite a good address. A refused login is
    // still cancelled when its id is text; a missing or numeric id leaves nothing to cancel by.
    // One row uses the R"x( delimiter because its text contains )" itself.
    const std::vector<Row> rows = {
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://auth.example.test/oauth/authorize?x=1"})", true, nullptr},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://chat.example.test:443/login"})", true, nullptr},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"http://auth.example.test/oauth"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://auth.example.test:8443/oauth"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://user@auth.example.test/oauth"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://user:pw@auth.example.test/oauth"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://evil.example.test/oauth"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://auth.example.test.evil.test/"})", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":"https://x.auth.example.test/"})", false, "L"},
        {R"x({"type":"chatgpt","loginId":"L","authUrl":"javascript:alert(1)"})x", false, "L"},
        {R"({"type":"chatgpt","loginId":"L","authUrl":7})", false, "L"},
        {R"({"type":"apiKey","loginId":"L","authUrl":"https://auth.example.test/"})", false, "L"},
        {R"({"type":"chatgpt","authUrl":"https://auth.example.test/"})", false, nullptr},
        {R"({"type":"chatgpt","loginId":5,"authUrl":"https://evil.test/"})", false, nullptr},
    };
    answer("account/login/cancel", "{}");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        answer("account/login/start", row.result);
        const size_t cancelsBefore = server->requests("account/login/cancel").size();
        try {
            const CodexLogin login = qm::waitFor(client->beginLogin("/opt/codex"));
            EXPECT_TRUE(row.accepted);
            EXPECT_EQ(login.id, "L");
            // Ends the accepted login, since the next row's beginLogin would otherwise fail as
            // busy.
            qm::waitFor(client->cancelLogin("L", std::make_exception_ptr(AIRequestCancelled())));
        } catch (const AIConnectionFailure& f) {
            EXPECT_FALSE(row.accepted);
            EXPECT_EQ(f, AIConnectionFailure(AIConnectionFailure::unsafeLoginURL));
            const auto cancels = bytesOf("account/login/cancel");
            if (row.cancelled) {
                ASSERT_EQ(cancels.size(), cancelsBefore + 1);
                EXPECT_TRUE(cancels.back().endsWith(R"("method":"account/login/cancel","params":{"loginId":"L"}})"));
            } else {
                EXPECT_EQ(cancels.size(), cancelsBefore);
            }
        }
    }
    EXPECT_EQ(bytesOf("account/login/start")[0],
              QByteArray(R"({"id":2,"method":"account/login/start","params":{"type":"chatgpt","useHostedLoginSuccessPage":true}})"));
}

TEST_F(CodexAccount, ALoginInProgressMakesLoginAndLogoutBusy) {
    answer("account/login/start", R"({"type":"chatgpt","loginId":"L1","authUrl":"https://auth.example.test/a"})");
    answer("account/logout", "{}");
    qm::waitFor(client->beginLogin("/opt/codex"));
    // The two refused calls may not add a line: the client decides from its own state, without
    // asking the server.
    const size_t sent = server->lines.size();
    EXPECT_EQ(failureOf(client->beginLogin("/opt/codex")), AIConnectionFailure(AIConnectionFailure::busy));
    EXPECT_EQ(failureOf(client->logout("/opt/codex")), AIConnectionFailure(AIConnectionFailure::busy));
    EXPECT_EQ(server->lines.size(), sent);
}

TEST_F(CodexAccount, ACompletionBeforeTheWaitEndsItAtOnce) {
    answer("account/login/start", R"({"type":"chatgpt","loginId":"L1","authUrl":"https://auth.example.test/a"})");
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        const CodexLogin login = qm::waitFor(client->beginLogin("/opt/codex"));
        // A completion without a success field counts as a failed login.
        server->outputJson(parseJson(success ? R"({"method":"account/login/completed","params":{"loginId":"L1","success":true}})"
                                             : R"({"method":"account/login/completed","params":{"loginId":"L1"}})"));
        // Lets the client take in the completion before the wait begins, so the wait has to find a
        // recorded outcome instead of receiving a new one.
        pump();
        const auto outcome = failureOf(client->waitForLogin(login.id, 600));
        EXPECT_EQ(outcome, success ? std::nullopt : std::optional(AIConnectionFailure(AIConnectionFailure::loginFailed)));
    }
    // Only the login in progress can be waited for; another id's completion is ignored.
    qm::waitFor(client->beginLogin("/opt/codex"));
    // Waiting for an id that is not in progress fails without ending L1, which the next wait still
    // uses.
    EXPECT_EQ(failureOf(client->waitForLogin("L2", 600)), AIConnectionFailure(AIConnectionFailure::loginFailed));
    Task<void> waiting = client->waitForLogin("L1", 600);
    server->outputJson(parseJson(R"({"method":"account/login/completed","params":{"loginId":"L2","success":true}})"));
    server->outputJson(parseJson(R"({"method":"account/login/completed","params":{"loginId":"L1","success":true}})"));
    EXPECT_EQ(failureOf(std::move(waiting)), std::nullopt);
}

TEST_F(CodexAccount, AWaitPastItsLimitCancelsTheLoginAndANewOneIsAccepted) {
    answer("account/login/start", R"({"type":"chatgpt","loginId":"L1","authUrl":"https://auth.example.test/a"})");
    answer("account/login/cancel", "{}");
    qm::waitFor(client->beginLogin("/opt/codex"));
    EXPECT_EQ(failureOf(client->waitForLogin("L1", 0.05)), AIConnectionFailure(AIConnectionFailure::loginTimedOut));
    pump();
    ASSERT_EQ(bytesOf("account/login/cancel").size(), 1u);
    EXPECT_TRUE(bytesOf("account/login/cancel")[0].endsWith(R"("params":{"loginId":"L1"}})"));
    // A login still held would make this call fail as busy, so success shows that the timeout
    // released it.
    EXPECT_EQ(qm::waitFor(client->beginLogin("/opt/codex")).id, "L1");
}

TEST_F(CodexAccount, CancellingTheWaitCancelsTheLogin) {
    answer("account/login/start", R"({"type":"chatgpt","loginId":"L1","authUrl":"https://auth.example.test/a"})");
    answer("account/login/cancel", "{}");
    qm::waitFor(client->beginLogin("/opt/codex"));
    CancellationToken token;
    Task<void> waiting = client->waitForLogin("L1", 600, token);
    // The token is cancelled after the wait has begun; the client then sends one cancel request
    // for the login, and the connection stays up.
    token.cancel();
    EXPECT_THROW(qm::waitFor(std::move(waiting)), AIRequestCancelled);
    pump();
    EXPECT_EQ(bytesOf("account/login/cancel").size(), 1u);
    EXPECT_TRUE(client->isConnected());
}

TEST_F(CodexAccount, TheChildsExitFailsTheWaitAndForgetsRecordedOutcomes) {
    answer("account/login/start", R"({"type":"chatgpt","loginId":"L1","authUrl":"https://auth.example.test/a"})");
    qm::waitFor(client->beginLogin("/opt/codex"));
    Task<void> waiting = client->waitForLogin("L1", 600);
    server->exitChild();
    EXPECT_EQ(failureOf(std::move(waiting)), AIConnectionFailure(AIConnectionFailure::disconnected));

    qm::waitFor(client->beginLogin("/opt/codex"));
    server->outputJson(parseJson(R"({"method":"account/login/completed","params":{"loginId":"L1","success":true}})"));
    // The success must be recorded before the exit, or the check below would not show that it is
    // forgotten.
    pump();
    server->exitChild();
    pump();
    // A kept success would end this wait without a failure. After the exit no login is in
    // progress, so this is loginFailed; disconnected is for a wait that was already running.
    EXPECT_EQ(failureOf(client->waitForLogin("L1", 600)), AIConnectionFailure(AIConnectionFailure::loginFailed));
}

TEST_F(CodexAccount, LogoutKeepsTheChildRunning) {
    answer("account/logout", "{}");
    qm::waitFor(client->logout("/opt/codex"));
    EXPECT_EQ(server->lines.back().bytes, QByteArray(R"({"id":2,"method":"account/logout","params":{}})"));
    EXPECT_TRUE(client->isConnected());
    server->handlers["account/logout"] = [](const json::JsonValue&) { return errorOf(R"({"code":-32000})"); };
    EXPECT_EQ(failureOf(client->logout("/opt/codex")), AIConnectionFailure::requestFailedWith(-32000));
    // Neither the logout nor its failure restarted the child.
    EXPECT_EQ(server->starts, 1);
}
