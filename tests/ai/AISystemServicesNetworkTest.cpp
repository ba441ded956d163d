// The program's AI wiring makes its network client with the first request that goes out,
// not at start, and every later request goes through that same client.
#include "LoopbackHttpServer.h"
#include "OpenAITestWorld.h"
#include "ai/AIRequestActivity.h"
#include "ai/AISystemServices.h"
#include "ai/AITextService.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace qm {
namespace {

using test::LoopbackHttpServer;
using test::Outcome;

const QByteArray kFirstRequestAnswer =
    R"({"status":"completed","output":[{"type":"message","status":"completed","content":[{"type":"output_text","text":"다듬은 글"}]}]})";

// Points the wiring at the loopback server for one test, as the variable does for a run.
class LoopbackOriginVariable {
public:
    explicit LoopbackOriginVariable(quint16 port) {
        qputenv("QUILLMERE_OPENAI_LOOPBACK", "http://127.0.0.1:" + QByteArray::number(port));
    }
    ~LoopbackOriginVariable() { qunsetenv("QUILLMERE_OPENAI_LOOPBACK"); }
};

TEST(AISystemServicesNetwork, TheClientIsMadeByTheFirstRequest) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
        if (request.target.startsWith("/v1/models/"))
            return LoopbackHttpServer::Response::json(200, R"({"id":"gpt-5.4-mini"})");
        return LoopbackHttpServer::Response::json(200, kFirstRequestAnswer);
    });
    const LoopbackOriginVariable variable(server.port());
    bool isolated = false;
    const AISystemServices ai = AISystemServices::make([&] { return isolated; }, makeSystemClock(), QString());
    ASSERT_TRUE(ai.network);
    EXPECT_FALSE(ai.network->isMade());

    const AIRequestConfiguration configuration{AIProvider::apiKey, QStringLiteral("gpt-5.4-mini"), std::nullopt, {}};
    const auto rewrite = [&](std::optional<QString> key) {
        return Outcome::of(ai.textService->rewrite(QStringLiteral("원문"), QStringLiteral("다듬어 주세요."), configuration,
                                                   std::move(key), {}))
            .describe();
    };

    // Requests refused before anything is sent leave the client unmade.
    const struct {
        const char* name;
        bool isolated;
        std::optional<QString> key;
        QString expected;
    } refused[] = {
        {"no key", false, std::nullopt, QStringLiteral("failure:설정에서 OpenAI API 키를 저장해 주세요.")},
        {"blank key", false, QStringLiteral("  "), QStringLiteral("failure:설정에서 OpenAI API 키를 저장해 주세요.")},
        {"isolated run", true, QStringLiteral("sk-test"),
         QStringLiteral("connection:디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다.")},
    };
    for (const auto& row : refused) {
        isolated = row.isolated;
        EXPECT_EQ(rewrite(row.key), row.expected) << row.name;
        EXPECT_FALSE(ai.network->isMade()) << row.name;
    }
    isolated = false;
    EXPECT_TRUE(server.requests().empty());

    // The first request that goes out makes the client and is answered through it.
    EXPECT_EQ(rewrite(QStringLiteral("sk-test")), QStringLiteral("text:다듬은 글"));
    ASSERT_TRUE(ai.network->isMade());
    QNetworkAccessManager* const first = &ai.network->manager();
    // The next one reuses it.
    EXPECT_EQ(Outcome::of(OpenAIService::testConnection(QStringLiteral("gpt-5.4-mini"), QStringLiteral("sk-test"),
                                                        *ai.textService->openAISession()))
                  .describe(),
              QStringLiteral("text:gpt-5.4-mini"));
    EXPECT_EQ(rewrite(QStringLiteral("sk-test")), QStringLiteral("text:다듬은 글"));
    EXPECT_EQ(&ai.network->manager(), first);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].target, "/v1/responses");
    EXPECT_EQ(server.requests()[1].target, "/v1/models/gpt-5.4-mini");
    EXPECT_EQ(server.requests()[2].target, "/v1/responses");
    EXPECT_FALSE(AIRequestActivity::shared().isRunning());
}

}  // namespace
}  // namespace qm
