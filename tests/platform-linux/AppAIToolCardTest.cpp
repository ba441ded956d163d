// An AI tool run as its user starts it: the real quillmere binary with the ChatGPT account
// chosen in its settings and a Codex program that is the project's stand-in (it answers from
// a script, nothing goes over the network), the test host as the word processor. The AI
// folder's polish card is opened and its "전체 수정 제안" pressed over AT-SPI; the answer
// arrives in the host's selection, and the last proposal is kept in the data folder.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "platform/BuildInfo.h"
#include "platform/UserDefaults.h"
#include "platform/linux/X11RunningApps.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString kOriginal = QString::fromUtf8("은혜로운 아침 입니다 하나님께 감사 드립니다");
const QString kAnswer = QString::fromUtf8("은혜로운 아침입니다. 하나님께 감사드립니다.");

// A signed-in account with one model and a turn that answers kAnswer.
QByteArray codexScript() {
    const QByteArray answer = QJsonDocument(QJsonObject{{"a", kAnswer}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    return QByteArray(R"({"methods":{
      "account/read":{"result":{"account":{"type":"chatgpt","email":"pastor@example.kr","planType":"plus"}}},
      "model/list":{"result":{"data":[{"model":"m1","supportedReasoningEfforts":[{"reasoningEffort":"low"}],"defaultReasoningEffort":"low"}]}},
      "thread/start":{"result":{"thread":{"id":"thr"}}},
      "turn/start":{"result":{"turn":{"id":"turn"}},"notifications":[
        {"method":"item/completed","params":{"threadId":"thr","turnId":"turn","item":{"type":"agentMessage","id":"a","text":)") +
           answer + R"(}}},
        {"method":"turn/completed","params":{"threadId":"thr","turn":{"id":"turn","status":"completed","error":null}}}]}}})";
}

bool makePrivateFolders(const QString& base, const QStringList& parts) {
    QString path = base;
    for (const QString& part : parts) {
        path += u'/' + part;
        if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0) return false;
    }
    return true;
}

}  // namespace

TEST(AppAIToolCard, PolishWholeFromItsCardRewritesTheTestHostSelection) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = kOriginal;
    options.selectFrom = 0;
    options.selectTo = kOriginal.size();
    const auto hostError = host.start(options);
    ASSERT_FALSE(hostError) << hostError->toStdString();

    AppUnderTest app;
    // The user chose the ChatGPT account and this Codex program in the settings window earlier.
    {
        const QString config = app.homePath(QStringLiteral("config/Quillmere"));
        ASSERT_TRUE(makePrivateFolders(app.homePath(QString()), {QStringLiteral("config"), QStringLiteral("Quillmere")}));
        auto defaults = openFileUserDefaults(BuildInfo::bundleIdentifier(), config);
        defaults->set(QStringLiteral("aiProvider.v1"), PlistValue(QStringLiteral("chatGPT")));
        defaults->set(QStringLiteral("chatGPTModel.v1"), PlistValue(QStringLiteral("m1")));
        defaults->set(QStringLiteral("chatGPTExecutablePath.v1"), PlistValue(QStringLiteral(QM_FAKE_CODEX)));
        ASSERT_TRUE(defaults->flush());
        ASSERT_TRUE(makePrivateFolders(app.homePath(QString()), {QStringLiteral("data"), QStringLiteral("Quillmere"),
                                                                 QStringLiteral("ChatGPTConnection"), QStringLiteral("Runtime")}));
        QFile script(app.homePath(QStringLiteral("data/Quillmere/ChatGPTConnection/Runtime/fake-script.json")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(codexScript());
    }
    const auto appError = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(QString::fromUtf8("수정 도구"))) << "no section button for the editing tools\n"
                                                           << app.dump();
    // A folder row of the AI tools where the screen lists folders; else every tool is shown.
    app.press(QString::fromUtf8("AI 도움"), 2s);
    // The card's header opens its options; the polish card is the folder's first.
    ASSERT_TRUE(app.press(QString::fromUtf8("윤문"))) << app.dump();
    // The picker of its "다듬기 강도" (on Linux a picker is named by its current choice).
    ASSERT_TRUE(app.waitFor(ax::role::PopUpButton, QString::fromUtf8("균형 있게"), 20s)) << app.dump();
    screenshot(QStringLiteral("ai-card-open"));

    X11RunningApps desktop;
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    const auto before = app.statusLine();
    ASSERT_TRUE(app.press(QString::fromUtf8("전체 수정 제안")));
    // The proposal is shown in the document at once: the original, a line break and the
    // answer (in purple).
    const QString proposed = kOriginal + u'\n' + kAnswer;
    const auto text = host.waitForEditorText([&](const QString& t) { return t == proposed; }, 90s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toStdString(), proposed.toStdString());
    // Staging's message, then the write's own.
    const QString staged = QString::fromUtf8("AI 결과가 준비되었습니다. 원문과 비교한 뒤 Quillmere Test Host에 제안을 표시하세요.");
    const auto status = app.waitForStatus(
        [&](const QString& s) { return s != before && s != staged && !s.endsWith(QString::fromUtf8("…")); }, 30s);
    ASSERT_TRUE(status);
    screenshot(QStringLiteral("ai-card-after-run"));
    EXPECT_EQ(*status, QString::fromUtf8("AI 제안을 Quillmere Test Host에 표시했습니다. 적용 버튼으로 확정할 수 있습니다."));

    // The proposal survives a restart in its own file.
    QFile saved(app.homePath(QStringLiteral("data/Quillmere/LastAIProposal.json")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const QJsonObject record = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(record["tool"].toString(), QString::fromUtf8("윤문"));
    EXPECT_EQ(record["kind"].toString(), QStringLiteral("whole"));
    EXPECT_EQ(record["state"].toString(), QStringLiteral("proposed"));
    EXPECT_EQ(record["original"].toString(), kOriginal);
    EXPECT_EQ(record["result"].toString(), kAnswer);
    EXPECT_EQ(record["displayedText"].toString(), proposed);
    EXPECT_EQ(record["originalRange"].toObject(), (QJsonObject{{"location", 0}, {"length", 24}}));
    EXPECT_EQ(record["currentRange"].toObject(), (QJsonObject{{"location", 0}, {"length", 49}}));
    // The run remembered the mode of the button pressed.
    const auto domain = openFileUserDefaults(BuildInfo::bundleIdentifier(), app.homePath(QStringLiteral("config/Quillmere")));
    const auto modes = domain->dictionaryValue(QStringLiteral("Quillmere.aiProposalModes.v1"));
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->at(QString::fromUtf8("윤문")).toString(), QString::fromUtf8("전체 수정 제안"));
}
