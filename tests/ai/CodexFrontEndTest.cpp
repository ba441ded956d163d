// The running program's AI path with the ChatGPT provider: the front end hands the rewrite
// to the one Codex client, which runs on its own thread and starts the stand-in program.
#include "CodexProgramWorld.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestActivity.h"
#include "ai/AISystemServices.h"
#include "ai/AITextService.h"
#include "ai/codex/CodexAppServerClient.h"
#include "platform/Clock.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::testing;

TEST(CodexFrontEnd, AChatGPTRewriteOfTheFrontEndRunsOnTheSharedClient) {
    CodexProgramWorld world;  // its root is the data folder's "ChatGPTConnection"
    world.writeScript(R"({"methods":{
      "account/read":{"result":{"account":{"type":"chatgpt","planType":"plus"}}},
      "model/list":{"result":{"data":[{"model":"m1","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"}]}},
      "thread/start":{"result":{"thread":{"id":"thr"}}},
      "turn/start":{"result":{"turn":{"id":"turn"}},"notifications":[
        {"method":"item/completed","params":{"threadId":"thr","turnId":"turn","item":{"type":"agentMessage","id":"a","text":"다듬은 글"}}},
        {"method":"turn/completed","params":{"threadId":"thr","turn":{"id":"turn","status":"completed"}}}]}}})");
    const AISystemServices ai = AISystemServices::make([] { return false; }, makeSystemClock(), world.dir.path());
    ASSERT_TRUE(ai.chatGPT);
    EXPECT_NE(ai.chatGPT->client().thread(), QThread::currentThread());
    EXPECT_EQ(ai.chatGPT->client().root(), world.root());
    const AIRequestConfiguration configuration{AIProvider::chatGPT, "m1", std::nullopt, QStringLiteral(QM_FAKE_CODEX)};
    EXPECT_EQ(qm::waitFor(ai.textService->rewrite("원문", "다듬어 주세요.", configuration, std::nullopt, {})), "다듬은 글");
    EXPECT_FALSE(AIRequestActivity::shared().isRunning());
    // A second request in the isolated run never reaches the program.
    const AISystemServices isolated = AISystemServices::make([] { return true; }, makeSystemClock(), world.dir.path() + "/other");
    EXPECT_THROW(qm::waitFor(isolated.chatGPT->snapshot(QStringLiteral(QM_FAKE_CODEX))), AIConnectionFailure);
    EXPECT_FALSE(QFile::exists(world.dir.path() + "/other"));
}

TEST(CodexFrontEnd, TheSignInHostsAreTheBuildSetting) {
    EXPECT_EQ(CodexAppServerClient::defaultLoginHosts(), (QStringList{"auth.openai.com", "auth0.openai.com", "chatgpt.com"}));
    EXPECT_EQ(CodexAppServerClient::defaultRoot("/home/ye/.local/share/Quillmere"),
              "/home/ye/.local/share/Quillmere/ChatGPTConnection");
}
