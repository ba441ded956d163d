// An AI proposal on a real desktop: the app model over the application's own host automation
// and the X11 clipboard runs a whole-text tool on a selection in the project's test host (the
// answer comes from a loopback server), shows the proposal, then confirms, undoes and redoes
// it; the editor's text is read back over AT-SPI after every step.
#include "DesktopSession.h"
#include "LoopbackHttpServer.h"
#include "ai/AITextService.h"
#include "ai/KeychainStorage.h"
#include "app/AppModel.h"
#include "app/HostAutomationSetup.h"
#include "app/SettingsKeys.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace {

// The text goes between the JSON quotes as it is, only converted to UTF-8, so it must hold no
// quote, backslash or control character. Korean text needs no escaping in JSON.
QByteArray proposalRoundTripAnswer(const QString& text) {
    const QByteArray escaped = text.toUtf8();
    // The first raw string ends with the quote that opens the text value and the second begins
    // with the one that closes it.
    return R"({"status":"completed","output":[{"type":"message","status":"completed","content":[{"type":"output_text","text":")" +
           escaped + R"("}]}]})";
}

}  // namespace

TEST(AIProposalRoundTrip, AWholeProposalIsConfirmedUndoneAndRedoneInTheTestHost) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    // Declared before the host and the model, so it is destroyed after them and the lock covers
    // their shutdown too.
    DesktopLock lock;
    const QString before = QString::fromUtf8("태초에 하나님이 천지를 창조하시니라");
    const QString after = QString::fromUtf8("태초에 여호와께서 천지를 창조하시니라");
    TestHost host;
    TestHostOptions options;
    options.text = before;
    // Offsets count UTF-16 units and the end is exclusive: "태초에 " fills 0 to 3, so 4 to 8 selects
    // "하나님이".
    options.selectFrom = 4;
    options.selectTo = 8;
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();

    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    // The window may be listed some time after the host has started, and the tool run below needs
    // it as its target.
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
        << "the test host's window is not in the client list";

    QNetworkAccessManager network;
    // Keeps a proxy set on the machine from taking the requests meant for the loopback server.
    network.setProxy(QNetworkProxy::NoProxy);
    // Every request gets the same answer, which replaces only the selected words, not the
    // sentence.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response::json(200, proposalRoundTripAnswer(QString::fromUtf8("여호와께서")));
    });

    QTemporaryDir support;
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("ai-proposal-desktop"));
    defaults->set(QLatin1String(keys::model), PlistValue(QStringLiteral("gpt-5.4-mini")));
    AppServices services;
    // Only a raw pointer is handed over, so the test keeps the ownership and the defaults must
    // outlive the model.
    services.defaults = defaults.get();
    services.supportDirectory = support.path();
    services.accessibilityTrust = setup.trust;
    services.hostAutomation = setup.automation;
    KeychainClient keychain;
    keychain.read = [] { return KeychainRead{KeychainStatus::success, QByteArray("sk-desktop")}; };
    // Writes and removals report success but store nothing; the read above gives the same key
    // throughout.
    keychain.update = keychain.add = [](const QByteArray&) { return KeychainStatus::success; };
    keychain.remove = keychain.contains = [] { return KeychainStatus::success; };
    services.keychain = std::make_shared<KeychainStorage>(keychain, std::function<bool()>{});
    AITextService::Services ai;
    ai.isIsolated = [] { return false; };
    ai.openAI = OpenAIService::Session::forLoopbackTesting(network, server.port());
    services.aiTextService = std::make_shared<AITextService>(std::move(ai));
    // Declared after the network, server, folder and defaults, so it is destroyed before them.
    AppModel model(std::move(services.completed()));

    // Waits for the expected text, then returns what was read so that the caller's comparison can
    // print a difference. With no text read, it fails here and returns an empty string.
    const auto documentReads = [&](const QString& expected) {
        const auto text = host.waitForEditorText([&](const QString& t) { return t == expected; });
        EXPECT_TRUE(text) << "the editor's text could not be read over AT-SPI";
        return text.value_or(QString());
    };

    // The run shows the proposal where the selection was.
    waitFor(model.runAIEditingTool(AIToolKind::polish, AIProposalMode::whole));
    ASSERT_TRUE(model.lastAIProposal()) << model.status().toStdString();
    // A copy, so the values of this step stay fixed while later steps move the model's record on.
    const AIProposalRecord shown = *model.lastAIProposal();
    EXPECT_EQ(model.status(), QString::fromUtf8("AI 제안을 LibreOffice Writer에 표시했습니다. 적용 버튼으로 확정할 수 있습니다."));
    EXPECT_EQ(shown.state, AIProposalState::proposed);
    EXPECT_EQ(shown.result, QString::fromUtf8("여호와께서"));
    // The range is a start and a length. The length follows the displayed text, which may carry
    // markup beyond the five characters of the result.
    EXPECT_EQ(shown.currentRange, (DocumentTextRange{4, shown.displayedText.size()}));
    // Built from the record's own displayed text, so the test does not fix the form of the markup:
    // the first four characters, the proposal, then everything from offset 8.
    const QString proposed = before.left(4) + shown.displayedText + before.mid(8);
    EXPECT_EQ(documentReads(proposed), proposed);
    // A proposal that is only shown offers nothing to undo or redo yet.
    EXPECT_EQ(model.aiHistoryMode(), std::nullopt);

    // Confirming puts the final text in place of the marked-up proposal.
    waitFor(model.applyLastProposal(AIProposalKind::whole));
    EXPECT_EQ(model.status(), QString::fromUtf8("AI 제안을 원문에 적용했습니다.")) << model.status().toStdString();
    EXPECT_EQ(documentReads(after), after);
    ASSERT_TRUE(model.lastAIProposal());
    EXPECT_EQ(model.lastAIProposal()->state, AIProposalState::applied);
    // "여호와께서" has five characters, so the length is now that of the final text.
    EXPECT_EQ(model.lastAIProposal()->currentRange, (DocumentTextRange{4, 5}));
    EXPECT_EQ(model.aiHistoryMode(), AIApplicationHistoryMode::undo);

    // Undo puts the original back, redo the result again; the range follows each write.
    waitFor(model.toggleLastAIApplication());
    EXPECT_EQ(model.status(), QString::fromUtf8("✅ 마지막 AI 제안을 되돌렸습니다.")) << model.status().toStdString();
    EXPECT_EQ(documentReads(before), before);
    EXPECT_EQ(model.lastAIProposal()->state, AIProposalState::undone);
    // The start stays at 4 and the length returns to the four characters of "하나님이"; a stale length
    // of 5 would make the redo take the following space as well.
    EXPECT_EQ(model.lastAIProposal()->currentRange, (DocumentTextRange{4, 4}));
    EXPECT_EQ(model.aiHistoryMode(), AIApplicationHistoryMode::redo);

    // The same call as for the undo; it now goes the other way, as the redo mode checked above
    // announces.
    waitFor(model.toggleLastAIApplication());
    EXPECT_EQ(model.status(), QString::fromUtf8("✅ 마지막 AI 제안을 다시 적용했습니다.")) << model.status().toStdString();
    EXPECT_EQ(documentReads(after), after);
    EXPECT_EQ(model.lastAIProposal()->state, AIProposalState::applied);
    EXPECT_EQ(model.lastAIProposal()->currentRange, (DocumentTextRange{4, 5}));
    EXPECT_EQ(model.aiHistoryMode(), AIApplicationHistoryMode::undo);
    EXPECT_FALSE(model.isBusy());

    // The last step is what the file keeps.
    QFile saved(support.path() + QStringLiteral("/LastAIProposal.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The match needs compact JSON, with no space around the colon.
    EXPECT_TRUE(saved.readAll().contains(R"("state":"applied")"));
    // One request for the whole test: confirming, undoing and redoing work without asking the
    // server again.
    EXPECT_EQ(server.requests().size(), 1u);
}
