// The model's connection check of the API-key provider against a loopback server behind the
// OpenAI service's test seam: the server's answers, the model id as one path segment, and
// no request at all without a key or with a model id that is not a path segment.
#include "AIConnectionTestWorld.h"
#include "LoopbackHttpServer.h"
#include "ai/AITextService.h"
#include "ai/KeychainStorage.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QUrl>

namespace qm {
namespace {

using Response = test::LoopbackHttpServer::Response;

const QString kMissingKey = QStringLiteral("설정에서 OpenAI API 키를 저장해 주세요.");
const QString kInvalidModel = QStringLiteral("AI 모델 이름을 확인해 주세요.");

// A model whose API-key provider reaches the loopback server, with a stored key or none.
struct CheckWorld {
    // The model is declared last and so destroyed first, while the network manager, the server and
    // the stores it was started over still exist.
    QNetworkAccessManager network;
    test::LoopbackHttpServer server;
    test::AIConnectionWorld w;
    std::unique_ptr<AppModel> model;

    CheckWorld(test::LoopbackHttpServer::Handler handler, const char* provider, const QString& modelID,
               std::optional<QByteArray> key)
        : server(std::move(handler)) {
        network.setProxy(QNetworkProxy::NoProxy);
        KeychainClient keychain;
        // A missing key is reported as itemNotFound with no data, not as an empty key, so the
        // no-key rows take the same path as a keyring without an entry.
        keychain.read = [key] { return key ? KeychainRead{0, *key} : KeychainRead{KeychainStatus::itemNotFound, std::nullopt}; };
        // Writing and removing report 0 but keep nothing, so read gives the same answer for the
        // whole life of the world.
        keychain.update = keychain.add = [](const QByteArray&) { return 0; };
        keychain.remove = keychain.contains = [] { return 0; };
        w.keychain = std::make_shared<KeychainStorage>(keychain, std::function<bool()>{});
        // The model id goes into the store before startWithServer creates the model, so the model
        // has it from the start.
        w.world.store(keys::model, PlistValue(modelID));
        test::AIConnectionWorld::Stored stored;
        stored.provider = provider;
        model = startWithServer(stored);
    }

    // Takes the world's default services and replaces the ChatGPT connection, the keychain and the
    // text service. Only the provider and the executable path of the given settings are stored
    // here; the other fields are not read.
    std::unique_ptr<AppModel> startWithServer(const test::AIConnectionWorld::Stored& s) {
        w.world.store(keys::aiProviderRawValue, PlistValue(s.provider));
        w.world.store(keys::chatGPTExecutablePath, PlistValue(s.executable));
        AppServices services = w.world.services();
        services.chatGPTConnection = w.connection;
        services.keychain = w.keychain;
        AITextService::Services ai;
        ai.isIsolated = [] { return false; };
        ai.openAI = OpenAIService::Session::forLoopbackTesting(network, server.port());
        services.aiTextService = std::make_shared<AITextService>(std::move(ai));
        return std::make_unique<AppModel>(std::move(services));
    }
};

// A success line shows the id from the server's answer, not the one asked for: the first row
// requests gpt-5.4-mini and shows gpt-5.4-mini-2026. A failure carries a prefix in the connection
// message but not in the status line. The body without an id fails although its status is 200, and
// the provider "openai", which is not "apiKey", still takes the key path.
TEST(AIConnectionCheckServer, TheServersAnswerOnBothLines) {
    const struct {
        const char* name;
        const char* provider;
        int status;
        QByteArray body;
        QString message;
        QString statusLine;
    } rows[] = {
        {"200 names the model", "apiKey", 200, R"({"id":"gpt-5.4-mini-2026","object":"model"})",
         QStringLiteral("연결 성공 · gpt-5.4-mini-2026"), QStringLiteral("연결 성공 · gpt-5.4-mini-2026")},
        {"401", "apiKey", 401, R"({"error":{"code":"invalid_api_key"}})",
         QStringLiteral("연결 실패 · OpenAI API 키 인증에 실패했습니다. 설정에서 키를 확인해 주세요."),
         QStringLiteral("OpenAI API 키 인증에 실패했습니다. 설정에서 키를 확인해 주세요.")},
        {"404", "apiKey", 404, R"({"error":{"code":"model_not_found"}})",
         QStringLiteral("연결 실패 · OpenAI 요청을 처리하지 못했습니다 (HTTP 404). 입력과 모델 설정을 확인해 주세요."),
         QStringLiteral("OpenAI 요청을 처리하지 못했습니다 (HTTP 404). 입력과 모델 설정을 확인해 주세요.")},
        {"malformed", "apiKey", 200, R"({"object":"model"})",
         QStringLiteral("연결 실패 · AI 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다."),
         QStringLiteral("AI 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다.")},
        {"unknown provider takes the key path", "openai", 200, R"({"id":"gpt-5.4-mini"})",
         QStringLiteral("연결 성공 · gpt-5.4-mini"), QStringLiteral("연결 성공 · gpt-5.4-mini")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The handler holds row by reference, which works because the world ends with the same
        // loop pass.
        CheckWorld c([&](const test::LoopbackHttpServer::Request&) { return Response::json(row.status, row.body); },
                     row.provider, QStringLiteral("gpt-5.4-mini"), QByteArray("sk-check"));
        // An old message is put in first, so the comparison below also shows that the check
        // replaced it.
        c.model->setAiConnectionMessage(QStringLiteral("이전 결과"));
        waitFor(c.model->aiConnection().testAIConnection());
        EXPECT_EQ(c.model->aiConnectionMessage(), row.message);
        EXPECT_EQ(c.model->status(), row.statusLine);
        EXPECT_FALSE(c.model->isTestingAIConnection());
        EXPECT_FALSE(c.model->isBusy());  // the check never holds the model
        // An assertion rather than an expectation, because the lines below index the first
        // request.
        ASSERT_EQ(c.server.requests().size(), 1u);
        EXPECT_EQ(c.server.requests()[0].method, "GET");
        EXPECT_EQ(c.server.requests()[0].target, "/v1/models/gpt-5.4-mini");
        EXPECT_EQ(c.server.requests()[0].header("authorization"), "Bearer sk-check");
        EXPECT_TRUE(c.w.connection->calls.isEmpty());
    }
}

// Slash, question mark and hash must be escaped, or they would start a new segment, a query or a
// fragment. Dots need no escape, so "../files" becomes "..%2Ffiles", a single segment. Three dots
// are an ordinary name, unlike the one and two dots refused in the next test.
TEST(AIConnectionCheckServer, AModelIdReachesTheServerAsOneSegmentThatDecodesBackToIt) {
    const struct {
        QString model;
        QByteArray target;
    } rows[] = {
        {QStringLiteral("../files"), "/v1/models/..%2Ffiles"},
        {QStringLiteral("a/b"), "/v1/models/a%2Fb"},
        {QStringLiteral("x?y#z"), "/v1/models/x%3Fy%23z"},
        {QStringLiteral("..."), "/v1/models/..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(qPrintable(row.model));
        CheckWorld c([](const test::LoopbackHttpServer::Request&) { return Response::json(200, R"({"id":"served"})"); },
                     "apiKey", row.model, QByteArray("sk-check"));
        waitFor(c.model->aiConnection().testAIConnection());
        EXPECT_EQ(c.model->aiConnectionMessage(), QStringLiteral("연결 성공 · served"));
        ASSERT_EQ(c.server.requests().size(), 1u);
        const QByteArray target = c.server.requests()[0].target;
        EXPECT_EQ(target, row.target);
        // Exactly one segment after the models path, and it decodes back to the id.
        ASSERT_TRUE(target.startsWith("/v1/models/"));
        // The prefix has 11 characters, so for "a/b" the rest is "a%2Fb", which holds no slash
        // until it is decoded.
        const QByteArray segment = target.mid(int(qstrlen("/v1/models/")));
        EXPECT_FALSE(segment.contains('/'));
        EXPECT_EQ(QUrl::fromPercentEncoding(segment), row.model);
    }
}

// One and two dots have a special meaning in a URL path and can be resolved away, and an empty id
// would leave only the models path itself. Escaping cannot help with these, so the ids are refused
// before a request is made. The server would answer 200, so a request that did go out would also
// show as a success message.
TEST(AIConnectionCheckServer, NothingIsSentWithoutAKeyOrForAnIdThatIsNoSegment) {
    const struct {
        const char* name;
        QString model;
        std::optional<QByteArray> key;
        QString failure;
    } rows[] = {
        {"no key stored", QStringLiteral("gpt-5.4-mini"), std::nullopt, kMissingKey},
        {"two dots", QStringLiteral(".."), QByteArray("sk-check"), kInvalidModel},
        {"one dot", QStringLiteral("."), QByteArray("sk-check"), kInvalidModel},
        {"no model", QString(), QByteArray("sk-check"), kInvalidModel},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CheckWorld c([](const test::LoopbackHttpServer::Request&) { return Response::json(200, R"({"id":"x"})"); },
                     "apiKey", row.model, row.key);
        waitFor(c.model->aiConnection().testAIConnection());
        EXPECT_EQ(c.model->aiConnectionMessage(), QStringLiteral("연결 실패 · ") + row.failure);
        EXPECT_EQ(c.model->status(), row.failure);
        // Gives a connection that is still pending the chance to be accepted before the count is
        // read. Connections are counted rather than requests, so one that was opened but sent
        // nothing would fail the test too.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.server.connections(), 0);
    }
}

}  // namespace
}  // namespace qm
