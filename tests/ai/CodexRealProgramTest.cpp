// The client against the real Codex program, pinned by .ci/codex and installed by .ci/run
// into the build tree; skipped where it is not installed. The program answers these
// requests offline.
#include "CodexProgramWorld.h"
#include "CodexScriptedServer.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>

using namespace qm;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

// Gives an empty string unless the path is an executable file, and both tests take that as the
// sign to skip instead of fail.
QString realCodex() {
    const QString path = QStringLiteral(QM_REAL_CODEX);
    return QFileInfo(path).isExecutable() ? path : QString();
}

}  // namespace

TEST(CodexRealProgram, HandshakeAccountAndModelsAndASecondStart) {
    const QString codex = realCodex();
    if (codex.isEmpty()) GTEST_SKIP() << "the pinned Codex program is not installed (.ci/run installs it)";
    CodexProgramWorld world;
    auto client = world.client();
    qm::waitFor(client->connect(codex));
    // Connecting has spent one numbered request, the handshake's "initialize".
    EXPECT_EQ(client->sequence(), 1);
    const json::JsonValue account = qm::waitFor(client->rpc("account/read", parseJson(R"({"refreshToken":false})"), 60s));
    // The member must be there and hold null: a missing "account" would be a different answer from
    // being signed out.
    ASSERT_NE(account.find("account"), nullptr);
    EXPECT_TRUE(account.find("account")->isNull());
    const json::JsonValue models =
        qm::waitFor(client->rpc("model/list", parseJson(R"({"limit":100,"includeHidden":false})"), 60s));
    ASSERT_NE(models.find("data"), nullptr);
    ASSERT_EQ(models.find("data")->type(), json::JsonType::Array);
    EXPECT_FALSE(models.find("data")->items().empty());
    EXPECT_TRUE(client->isConnected());  // its own notifications changed nothing

    qm::waitFor(client->disconnect());
    EXPECT_TRUE(world.childrenGone());
    EXPECT_TRUE(world.workspaceIsEmpty());
    qm::waitFor(client->connect(codex));
    // The numbering carries on across children: 1 for the first handshake, 2 and 3 for the two
    // requests above, 4 for the second handshake. A count restarted by disconnect() would give 1
    // here.
    EXPECT_EQ(client->sequence(), 4);
    qm::waitFor(client->disconnect());
    EXPECT_TRUE(world.childrenGone());
    EXPECT_TRUE(world.workspaceIsEmpty());
}

TEST(CodexRealProgram, WithoutAnAccountNoModelsAreAskedAndARewriteIsSignedOut) {
    const QString codex = realCodex();
    if (codex.isEmpty()) GTEST_SKIP() << "the pinned Codex program is not installed (.ci/run installs it)";
    CodexProgramWorld world;
    auto client = world.client();
    const ChatGPTConnectionSnapshot snapshot = qm::waitFor(client->snapshot(codex));
    EXPECT_FALSE(snapshot.account);
    EXPECT_TRUE(snapshot.models.empty());
    EXPECT_EQ(client->sequence(), 2);  // "initialize" and "account/read" only

    // Unlike snapshot(), models() asks for the list without an account, so a signed-out client
    // still gets one.
    const std::vector<AIModelCapability> models = qm::waitFor(client->models(codex));
    ASSERT_FALSE(models.empty());
    for (const AIModelCapability& m : models) {
        EXPECT_FALSE(m.id.isEmpty());
        // A rewrite without a configured effort sends the model's default, so the default has to
        // be among the efforts offered.
        EXPECT_TRUE(m.reasoningEfforts.contains(m.defaultReasoningEffort)) << m.id.toStdString();
    }
    // Taken after models(), which spends request numbers of its own; the difference below then
    // belongs to the rewrite alone.
    const qint64 before = client->sequence();
    const AIRequestConfiguration configuration{AIProvider::chatGPT, models.front().id, std::nullopt, codex};
    EXPECT_EQ(failureOf(client->rewrite("글", "다듬어 주세요.", configuration, {})),
              AIConnectionFailure(AIConnectionFailure::signedOut));
    EXPECT_EQ(client->sequence(), before + 1);  // "account/read" only: no thread was started
    qm::waitFor(client->disconnect());
    EXPECT_TRUE(world.childrenGone());
    EXPECT_TRUE(world.workspaceIsEmpty());
}
