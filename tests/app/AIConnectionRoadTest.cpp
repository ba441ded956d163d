// The account commands over the program's own AI wiring: the one Codex client on its thread,
// talking to the stand-in app server through the real transport.
#include "AIConnectionTestWorld.h"
#include "ai/AISystemServices.h"
#include "ai/codex/CodexAppServerClient.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace qm {
namespace {

using test::waitUntil;

// QM_FAKE_CODEX has to expand to a string literal, because QStringLiteral builds its data at
// compile time.
const QString kFakeProgram = QStringLiteral(QM_FAKE_CODEX);

// The stand-in finishes the login on its own right after starting it, and answers the
// account, the models and the logout.
const QByteArray kScript = R"({"methods":{
  "account/login/start":{"result":{"type":"chatgpt","loginId":"L7","authUrl":"https://auth.openai.com/oauth/authorize?state=s1"},
                         "notifications":[{"method":"account/login/completed","params":{"loginId":"L7","success":true}}]},
  "account/read":{"result":{"account":{"type":"chatgpt","email":"pastor@example.kr","planType":"plus"}}},
  "model/list":{"result":{"data":[
     {"id":"m1","displayName":"Model One","supportedReasoningEfforts":[{"reasoningEffort":"low"},{"reasoningEffort":"high"}],"defaultReasoningEffort":"low","isDefault":false},
     {"id":"m2","displayName":"Model Two","supportedReasoningEfforts":[{"reasoningEffort":"medium"}],"defaultReasoningEffort":"medium","isDefault":true}]}},
  "account/logout":{"result":{}}}})";

// Runs an AppModel over services built by AISystemServices::make, with only the browser faked. The
// lambdas given out below capture this and read m_isolated when called, so the object has to stay
// in place and outlive both model and ai.
struct RoadWorld {
    explicit RoadWorld(bool isolated) : m_isolated(isolated) {
        world.store(keys::aiProviderRawValue, PlistValue("chatGPT"));
        world.store(keys::chatGPTExecutablePath, PlistValue(kFakeProgram));
        ai = AISystemServices::make([this] { return m_isolated; }, std::shared_ptr<const Clock>(makeSystemClock()),
                                    world.support);
        AppServices services = world.services();
        services.aiTextService = ai.textService;
        services.keychain = ai.keychain;
        services.chatGPTConnection = ai.chatGPT;
        services.urlOpener = opener;
        // The model and the AI services read the same flag, so the two cannot disagree about
        // isolation.
        services.isIsolated = [this] { return m_isolated; };
        model = std::make_unique<AppModel>(std::move(services));
    }
    // The model goes first because it was given services owned through ai. Both are released in
    // the body, while world and m_isolated still exist for the lambdas and paths they may use on
    // the way out.
    ~RoadWorld() {
        model.reset();
        ai = {};
    }
    QString root() const { return world.support + QStringLiteral("/ChatGPTConnection"); }
    // The stand-in reads its script from its home ("Runtime"), which must be the user's alone.
    void writeScript() const {
        // The paths run from the outermost folder inwards, and each gets its own chmod, because
        // mkpath leaves the mode to the umask and does not change folders that already exist.
        for (const QString& p : {world.support, root(), root() + QStringLiteral("/Runtime")}) {
            QDir().mkpath(p);
            ::chmod(QFile::encodeName(p).constData(), 0700);
        }
        QFile f(root() + QStringLiteral("/Runtime/fake-script.json"));
        // A failed ASSERT leaves only this function, not the calling test, and it compiles only
        // because the function returns void. The file is flushed and closed when f goes out of
        // scope, so the script is on disk once the call returns.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kScript);
    }
    bool disconnect() {
        bool done = false;
        // The lambda captures nothing and takes its pointers as parameters. Parameters are copied
        // into the coroutine frame, while captures would live in the lambda object, which is gone
        // once disconnect returns.
        auto run = [](AppModel* m, bool* finished) -> Task<void> {
            co_await m->aiConnection().disconnectChatGPTAccount();
            *finished = true;
        };
        run(model.get(), &done);
        return waitUntil([&] { return done; }, 20000);
    }

    test::AppModelWorld world;
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    AISystemServices ai;
    std::unique_ptr<AppModel> model;

private:
    bool m_isolated;
};

TEST(AIConnectionRoad, ConnectingThroughTheProgramBringsTheAccountAndModelsAndDisconnectingClearsThem) {
    RoadWorld w(false);
    w.writeScript();
    AppModel& m = *w.model;

    // The command is not awaited; the test follows the model's connecting flag until the login,
    // the account and the models are through.
    m.aiConnection().connectChatGPTAccount();
    ASSERT_TRUE(waitUntil([&] { return !m.isConnectingChatGPT(); }, 20000));
    EXPECT_EQ(m.aiConnectionMessage(), QStringLiteral("연결 성공 · ChatGPT 계정을 연결했습니다."));
    EXPECT_EQ(w.opener->opened, std::vector<QUrl>{QUrl(QStringLiteral("https://auth.openai.com/oauth/authorize?state=s1"))});
    EXPECT_EQ(m.chatGPTAccount(), (ChatGPTAccount{QStringLiteral("pastor@example.kr"), QStringLiteral("plus")}));
    // This has to be an ASSERT, since the next line indexes the second entry.
    ASSERT_EQ(m.chatGPTModels().size(), 2u);
    EXPECT_EQ(m.chatGPTModels()[1].id, QStringLiteral("m2"));
    // m2 comes second in the script but carries isDefault true, so it is stored instead of m1,
    // along with its own default effort, medium.
    EXPECT_EQ(w.world.stored(keys::chatGPTModel), PlistValue("m2"));
    EXPECT_EQ(w.world.stored(keys::chatGPTReasoningEffort), PlistValue("medium"));
    EXPECT_EQ(m.chatGPTLoginTask, nullptr);

    ASSERT_TRUE(w.disconnect());
    EXPECT_EQ(m.aiConnectionMessage(), QStringLiteral("이 앱의 ChatGPT 연결을 해제했습니다."));
    EXPECT_EQ(m.chatGPTAccount(), std::nullopt);
    EXPECT_TRUE(m.chatGPTModels().empty());
    EXPECT_FALSE(m.isTestingAIConnection());
    EXPECT_EQ(w.world.stored(keys::chatGPTModel), PlistValue("m2"));  // the choice stays
}

// writeScript is left out on purpose of the last check: it would create the very folder that must
// not exist.
TEST(AIConnectionRoad, TheIsolatedRunConnectsNothingAndMakesNoFolder) {
    RoadWorld w(true);
    AppModel& m = *w.model;
    const QString isolated = QStringLiteral("디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다.");

    m.aiConnection().connectChatGPTAccount();
    ASSERT_TRUE(waitUntil([&] { return !m.isConnectingChatGPT(); }, 20000));
    EXPECT_EQ(m.aiConnectionMessage(), isolated);
    EXPECT_TRUE(w.opener->opened.empty());

    // An account is put in by hand so that the disconnect has something it could clear. The
    // isolated command must report its message and leave the account alone.
    m.setChatGPTAccount(ChatGPTAccount{QStringLiteral("pastor@example.kr"), QStringLiteral("plus")});
    ASSERT_TRUE(w.disconnect());
    EXPECT_EQ(m.aiConnectionMessage(), isolated);
    EXPECT_TRUE(m.chatGPTAccount().has_value());
    EXPECT_FALSE(QFileInfo::exists(w.root()));
}

}  // namespace
}  // namespace qm
