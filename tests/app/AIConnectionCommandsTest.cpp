// The model's AI connection commands over a scripted ChatGPT connection: the guard, the
// provider choice, the browser login with its cancellation, the logout, the choice of the
// Codex program, the key presence, the take-over of a connection's account and models, and
// the connection check the commands start.
#include "AIConnectionTestWorld.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

namespace qm {
namespace {

using test::AIConnectionWorld;
using test::kPastorAccount;
using test::waitUntil;

const QString kPrompt = QStringLiteral("브라우저에서 ChatGPT 로그인을 완료해 주세요.");
const QString kConnected = QStringLiteral("연결 성공 · ChatGPT 계정을 연결했습니다.");
const QString kCancelled = QStringLiteral("ChatGPT 연결을 취소했습니다.");
const QString kLoginFailed = QStringLiteral("ChatGPT 로그인을 완료하지 못했습니다. 다시 연결해 주세요.");
const QString kSignedOut = QStringLiteral("설정에서 ChatGPT 계정에 연결해 주세요.");
const QString kLoginTimedOut = QStringLiteral("ChatGPT 로그인 대기 시간이 지났습니다. 다시 연결해 주세요.");
const QString kLoggedOut = QStringLiteral("이 앱의 ChatGPT 연결을 해제했습니다.");
const QString kRuntimeMissing =
    QStringLiteral("공식 Codex 실행 파일을 찾지 못했습니다. Codex를 설치하거나 설정에서 실행 파일을 선택해 주세요.");
const QString kBusy = QStringLiteral("진행 중인 AI 작업이 끝난 뒤 다시 시도해 주세요.");
const QString kChecked = QStringLiteral("연결 성공 · ChatGPT 계정과 모델 목록을 확인했습니다.");
// Used when a check finds no account. A login that completes without an account ends with
// kSignedOut instead, so the two texts must not be swapped.
const QString kCheckedNoAccount = QStringLiteral("ChatGPT 계정에 연결해 주세요.");

// The three models differ where the choice rules need it. A comes first in the lists but is not
// the default model, B is marked as the default, and C is unmarked and has no default effort.
// Changing a flag or an effort here changes the expected results of the take-over rows.
const AIModelCapability kModelA{QStringLiteral("codex-a"), QStringLiteral("Codex A"), {"low", "medium"}, "medium", false};
const AIModelCapability kModelB{QStringLiteral("codex-b"), QStringLiteral("Codex B"), {"minimal", "high"}, "high", true};
const AIModelCapability kModelC{QStringLiteral("codex-c"), QStringLiteral("Codex C"), {"low"}, "", false};

// Also true before an operation has raised its flag. A test whose check starts later must
// therefore wait for the message as well.
bool connectionIdle(const AppModel& m) { return !m.isConnectingChatGPT() && !m.isTestingAIConnection(); }

// ---------------------------------------------------------------- the guard

TEST(AIConnectionCommands, NothingStartsWhileTheModelIsBusyOrAConnectionOperationRuns) {
    enum Flag { busy,
                connecting,
                testing };
    // Each command runs under each flag in a world of its own, 15 combinations in all, so no state
    // carries over from one to the next.
    const struct {
        const char* name;
        std::function<void(AppModel&)> command;
    } commands[] = {
        {"select ChatGPT", [](AppModel& m) { m.aiConnection().selectAIProvider(AIProvider::chatGPT); }},
        {"select API key", [](AppModel& m) { m.aiConnection().selectAIProvider(AIProvider::apiKey); }},
        {"connect", [](AppModel& m) { m.aiConnection().connectChatGPTAccount(); }},
        {"disconnect", [](AppModel& m) { qm::waitFor(m.aiConnection().disconnectChatGPTAccount()); }},
        {"choose program", [](AppModel& m) { m.aiConnection().chooseChatGPTExecutable(); }},
    };
    for (const Flag flag : {busy, connecting, testing}) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " with flag " + std::to_string(flag));
            AIConnectionWorld w;
            // A program that could be accepted, so that a choice slipping past the guard would
            // change the stored path instead of being refused for another reason.
            w.chooser->answer = QStringLiteral("/bin/sh");
            // Neither select command would write this provider name, so both of them would leave a
            // visible trace in the store if they ran.
            const auto m = w.start({"unknown-provider", "codex-a", "low"});
            m->setChatGPTAccount(kPastorAccount);
            m->setChatGPTModels({kModelA});
            m->setAiConnectionMessage(QStringLiteral("이전 메시지"));
            if (flag == busy) m->setIsBusy(true);
            if (flag == connecting) m->setIsConnectingChatGPT(true);
            if (flag == testing) m->setIsTestingAIConnection(true);

            command.command(*m);
            // Lets work that a command might have started in the background come through before
            // the checks. Without it, a late call to the connection could be missed.
            ASSERT_TRUE(test::settleBackgroundWork());

            EXPECT_EQ(w.world.stored(keys::aiProviderRawValue), PlistValue("unknown-provider"));
            EXPECT_EQ(m->aiConnectionMessage(), QStringLiteral("이전 메시지"));
            EXPECT_EQ(m->chatGPTAccount(), kPastorAccount);
            EXPECT_EQ(m->chatGPTModels(), AIModelCapabilityList{kModelA});
            EXPECT_EQ(m->chatGPTExecutablePath(), QStringLiteral("/opt/codex/bin/codex"));
            EXPECT_EQ(m->chatGPTLoginTask, nullptr);
            EXPECT_TRUE(w.connection->calls.isEmpty());
            // The guard comes before the dialog: the user is not even asked for a program while an
            // operation runs.
            EXPECT_TRUE(w.chooser->asked.isEmpty());
            EXPECT_TRUE(w.opener->opened.empty());
        }
    }
}

// The guard covers the provider, the login, the logout and the program, but not these two choices.
// They go through even with the testing flag raised.
TEST(AIConnectionCommands, ModelAndEffortChoiceGoOnWhileACheckRuns) {
    AIConnectionWorld w;
    const auto m = w.start({"chatGPT", "codex-a", "low"});
    m->setChatGPTModels({kModelA, kModelB});
    m->setIsTestingAIConnection(true);
    m->selectAIReasoningEffort(QStringLiteral("medium"));
    EXPECT_EQ(m->chatGPTReasoningEffort(), QStringLiteral("medium"));
    m->selectAIModel(QStringLiteral("codex-b"));
    EXPECT_EQ(m->chatGPTModel(), QStringLiteral("codex-b"));
}

// ---------------------------------------------------------------- the provider

TEST(AIConnectionCommands, ChoosingTheProviderWhileACheckRunsChangesNothing) {
    AIConnectionWorld w;
    // A step named in held makes the scripted connection wait there until the name is taken out.
    // This keeps the check running for as long as the test needs it.
    w.connection->held.insert(QStringLiteral("snapshot"));
    const auto m = w.start({"apiKey"});
    m->aiConnection().selectAIProvider(AIProvider::chatGPT);  // starts a check that waits in the snapshot
    ASSERT_TRUE(m->isTestingAIConnection());
    m->aiConnection().selectAIProvider(AIProvider::apiKey);
    EXPECT_EQ(m->aiProviderRawValue(), QStringLiteral("chatGPT"));
    EXPECT_EQ(w.world.stored(keys::aiProviderRawValue), PlistValue("chatGPT"));

    w.connection->held.clear();
    ASSERT_TRUE(waitUntil([&] { return connectionIdle(*m); }));
    // One snapshot only: the refused second choice neither started a check of its own nor
    // disturbed the one that was waiting.
    EXPECT_EQ(w.connection->calls, QStringList{"snapshot /opt/codex/bin/codex"});
}

TEST(AIConnectionCommands, SwitchingToTheKeyKeepsTheAccountChoicesAndSwitchingBackChecksIt) {
    AIConnectionWorld w;
    // The account offers one model more than the model holds at first. The list growing from A to
    // A and B shows that the switch back really read the account again.
    w.connection->snapshotResult = {kPastorAccount, {kModelA, kModelB}};
    const auto m = w.start({"chatGPT", "codex-a", "low"});
    m->setChatGPTAccount(kPastorAccount);
    m->setChatGPTModels({kModelA});
    m->setAiConnectionMessage(QStringLiteral("이전 메시지"));

    m->aiConnection().selectAIProvider(AIProvider::apiKey);
    EXPECT_EQ(w.world.stored(keys::aiProviderRawValue), PlistValue("apiKey"));
    // The old message described the other provider's connection, so the switch drops it at once
    // and puts nothing in its place.
    EXPECT_EQ(m->aiConnectionMessage(), std::nullopt);
    EXPECT_EQ(m->chatGPTModel(), QStringLiteral("codex-a"));
    EXPECT_EQ(m->chatGPTReasoningEffort(), QStringLiteral("low"));
    EXPECT_EQ(m->chatGPTAccount(), kPastorAccount);
    EXPECT_EQ(m->chatGPTModels(), AIModelCapabilityList{kModelA});
    ASSERT_TRUE(test::settleBackgroundWork());
    EXPECT_TRUE(w.connection->calls.isEmpty());  // the key starts nothing
    EXPECT_FALSE(m->isTestingAIConnection());

    m->aiConnection().selectAIProvider(AIProvider::chatGPT);
    EXPECT_EQ(w.world.stored(keys::aiProviderRawValue), PlistValue("chatGPT"));
    // The switch to the key cleared the message, so its return shows that the check has reported
    // its result, not merely that no flag is raised.
    ASSERT_TRUE(waitUntil([&] { return connectionIdle(*m) && m->aiConnectionMessage(); }));
    EXPECT_EQ(w.connection->calls, QStringList{"snapshot /opt/codex/bin/codex"});
    EXPECT_EQ(m->aiConnectionMessage(), kChecked);
    EXPECT_EQ(m->status(), kChecked);
    EXPECT_EQ(m->chatGPTModels(), (AIModelCapabilityList{kModelA, kModelB}));
    // The choice survives the new list because codex-a is in it and accepts "low". B being the
    // default model matters only when no model is chosen.
    EXPECT_EQ(m->chatGPTModel(), QStringLiteral("codex-a"));
    EXPECT_EQ(m->chatGPTReasoningEffort(), QStringLiteral("low"));
}

// ---------------------------------------------------------------- the browser login

TEST(AIConnectionCommands, ConnectingRunsItsStepsInOrderAndReportsEachOutcome) {
    const QString path = QStringLiteral("/opt/codex/bin/codex");
    // The steps are beginLogin, opening the browser, waitForLogin and the snapshot, and calls
    // shows how far each row gets. If the browser refuses, the login already begun is cancelled by
    // its id, L1. If beginLogin itself fails, there is nothing to cancel and nothing is opened.
    // The opened column is true even for the refusing browser, because the opener records the
    // address it was asked to open.
    const struct {
        const char* name;
        std::function<void(AIConnectionWorld&)> script;
        QString message;
        QStringList calls;
        bool opened;
        std::optional<ChatGPTAccount> account;
    } rows[] = {
        {"signed in", [](AIConnectionWorld& w) { w.connection->snapshotResult = {kPastorAccount, {kModelA}}; }, kConnected, {"beginLogin " + path, "waitForLogin L1 600", "snapshot " + path}, true, kPastorAccount},
        {"browser cannot be opened", [](AIConnectionWorld& w) { w.opener->accepts = false; }, kLoginFailed, {"beginLogin " + path, "cancelLogin L1 cancelled"}, true, std::nullopt},
        {"login cannot start", [](AIConnectionWorld& w) { w.connection->beginFailure = AIConnectionFailure::busy; }, kBusy, {"beginLogin " + path}, false, std::nullopt},
        {"login not completed in time",
         [](AIConnectionWorld& w) { w.connection->waitFailure = AIConnectionFailure::loginTimedOut; },
         kLoginTimedOut,
         {"beginLogin " + path, "waitForLogin L1 600"},
         true,
         std::nullopt},
        {"completed but nobody signed in", [](AIConnectionWorld&) {}, kSignedOut, {"beginLogin " + path, "waitForLogin L1 600", "snapshot " + path}, true, std::nullopt},
        {"account read fails",
         [](AIConnectionWorld& w) { w.connection->snapshotFailure = AIConnectionFailure::disconnected; },
         QStringLiteral("ChatGPT 연결이 종료되었습니다. 설정에서 연결을 다시 확인해 주세요."),
         {"beginLogin " + path, "waitForLogin L1 600", "snapshot " + path},
         true,
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        row.script(w);
        const auto m = w.start();
        m->aiConnection().connectChatGPTAccount();
        // This wait needs the flag to be raised before connectChatGPTAccount returns. Otherwise it
        // would end before the login had begun, and the checks below would see the old state.
        ASSERT_TRUE(waitUntil([&] { return !m->isConnectingChatGPT(); }));
        EXPECT_EQ(m->aiConnectionMessage(), row.message);
        EXPECT_EQ(w.connection->calls, row.calls);
        // The whole list is compared, so opening the page a second time fails as well as not
        // opening it.
        std::vector<QUrl> opened;
        if (row.opened) opened.push_back(QUrl(QStringLiteral("https://auth.example.test/oauth?state=1")));
        EXPECT_EQ(w.opener->opened, opened);
        EXPECT_EQ(m->chatGPTAccount(), row.account);
        // The handle is cleared on success and on every failure in the table, so a non-null handle
        // means a login is under way.
        EXPECT_EQ(m->chatGPTLoginTask, nullptr);
        EXPECT_FALSE(m->isTestingAIConnection());
    }
}

TEST(AIConnectionCommands, WhileTheLoginWaitsTheFlagsHandleAndPromptAreShownAndThePathIsReadOnce) {
    AIConnectionWorld w;
    w.connection->held.insert(QStringLiteral("waitForLogin"));
    // B is the default model of this list. The check at the end that codex-b is chosen shows that
    // the login takes over the snapshot and does not only store the account.
    w.connection->snapshotResult = {kPastorAccount, {kModelA, kModelB}};
    const auto m = w.start();
    // A handle left from earlier is replaced, not cancelled.
    const auto earlier = std::make_shared<CancellationToken>();
    m->chatGPTLoginTask = earlier;

    m->aiConnection().connectChatGPTAccount();
    // Two recorded calls mean that beginLogin has returned and the login is now held in
    // waitForLogin, with the prompt on screen.
    ASSERT_TRUE(waitUntil([&] { return w.connection->calls.size() == 2; }));
    EXPECT_TRUE(m->isConnectingChatGPT());
    EXPECT_EQ(m->aiConnectionMessage(), kPrompt);
    ASSERT_NE(m->chatGPTLoginTask, nullptr);
    EXPECT_NE(m->chatGPTLoginTask, earlier);
    EXPECT_FALSE(earlier->isCancelled());
    // A second connect meanwhile does nothing.
    m->aiConnection().connectChatGPTAccount();
    // The path changes in the middle of the login. The snapshot must still go to the program that
    // began it, since that is where the user signed in, so the command keeps the path it read at
    // the start.
    m->setChatGPTExecutablePath(QStringLiteral("/elsewhere/codex"));

    w.connection->held.clear();
    ASSERT_TRUE(waitUntil([&] { return !m->isConnectingChatGPT(); }));
    // Exactly three calls: a second beginLogin here would mean that the connect made during the
    // wait was not ignored.
    EXPECT_EQ(w.connection->calls, (QStringList{"beginLogin /opt/codex/bin/codex", "waitForLogin L1 600",
                                                "snapshot /opt/codex/bin/codex"}));
    EXPECT_EQ(m->aiConnectionMessage(), kConnected);
    EXPECT_EQ(m->chatGPTModel(), QStringLiteral("codex-b"));
    EXPECT_EQ(m->chatGPTLoginTask, nullptr);
}

TEST(AIConnectionCommands, CancellingTheLoginEndsItWithTheCancellationText) {
    // The two rows differ in who ends the login. A cancelled wait ends by itself, and the command
    // makes no further call. A start that returns after the cancellation still delivers login L1,
    // so the command has to cancel that one itself, and it must not open the browser any more.
    const struct {
        const char* name;
        const char* heldStep;
        // The number of recorded calls tells which step the login has reached: 1 while it is held
        // in beginLogin, 2 once it is held in waitForLogin.
        qsizetype callsWhenCancelled;
        QStringList calls;
        bool opened;
    } rows[] = {
        {"during the wait", "waitForLogin", 2, {"beginLogin /opt/codex/bin/codex", "waitForLogin L1 600"}, true},
        {"while the login starts", "beginLogin", 1, {"beginLogin /opt/codex/bin/codex", "cancelLogin L1 cancelled"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        w.connection->held.insert(QString::fromLatin1(row.heldStep));
        w.connection->snapshotResult = {kPastorAccount, {kModelA}};
        const auto m = w.start();
        m->aiConnection().connectChatGPTAccount();
        ASSERT_TRUE(waitUntil([&] { return w.connection->calls.size() == row.callsWhenCancelled; }));
        // The handle is the only means of cancelling used here. It is non-null at this point
        // because the login is held in one of its steps.
        m->chatGPTLoginTask->cancel();
        // A held start returns now; a held wait notices the cancellation itself.
        w.connection->held.remove(QStringLiteral("beginLogin"));
        ASSERT_TRUE(waitUntil([&] { return !m->isConnectingChatGPT(); }));
        EXPECT_EQ(m->aiConnectionMessage(), kCancelled);
        EXPECT_EQ(w.connection->calls, row.calls);
        EXPECT_EQ(w.opener->opened.size(), row.opened ? 1u : 0u);
        // The script has an account ready, so this shows that a cancelled login does not go on to
        // read it.
        EXPECT_EQ(m->chatGPTAccount(), std::nullopt);
        EXPECT_EQ(m->chatGPTLoginTask, nullptr);
    }
}

TEST(AIConnectionCommands, AModelThatGoesAwayDuringTheLoginIsNotTouched) {
    AIConnectionWorld w;
    w.connection->held.insert(QStringLiteral("waitForLogin"));
    w.connection->snapshotResult = {kPastorAccount, {kModelA}};
    auto m = w.start();
    m->aiConnection().connectChatGPTAccount();
    ASSERT_TRUE(waitUntil([&] { return w.connection->calls.size() == 2; }));
    // Destroys the model while the login is suspended in the wait. The connection belongs to the
    // world and lives on, so the task can resume, but it must check that the model still exists
    // before it writes anything to it.
    m.reset();
    w.connection->held.clear();
    // The task resumes, asks for the account once more, finds no model and ends.
    ASSERT_TRUE(waitUntil([&] { return w.connection->calls.size() >= 3; }));
    // The wait above ends at the third call. Settling first gives a further call the time to
    // appear before the exact count is checked.
    ASSERT_TRUE(test::settleBackgroundWork());
    EXPECT_EQ(w.connection->calls.size(), 3);
}

// ---------------------------------------------------------------- the logout

TEST(AIConnectionCommands, DisconnectingClearsTheAccountOnlyWhenTheLogoutSucceeds) {
    // A logout that fails leaves the sign-in as it was, so the account and its models must stay on
    // show, and only the message tells of the failure. A row without a failure stands for a logout
    // that succeeds.
    const struct {
        const char* name;
        std::optional<AIConnectionFailure> failure;
        QString message;
        bool accountKept;
    } rows[] = {
        {"logged out", std::nullopt, kLoggedOut, false},
        {"logout refused while busy", AIConnectionFailure(AIConnectionFailure::busy), kBusy, true},
        {"program missing", AIConnectionFailure(AIConnectionFailure::runtimeMissing), kRuntimeMissing, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        w.connection->logoutFailure = row.failure;
        // Holding the logout makes its running state visible: the testing flag also covers a
        // logout, not only a check.
        w.connection->held.insert(QStringLiteral("logout"));
        const auto m = w.start({"chatGPT", "codex-b", "high", "/usr/local/bin/codex"});
        m->setChatGPTAccount(kPastorAccount);
        m->setChatGPTModels({kModelA, kModelB});

        bool done = false;
        // The pointers are parameters and not captures because a coroutine copies its parameters
        // into its own frame, while captures stay in the lambda object.
        auto run = [](AppModel* model, bool* finished) -> Task<void> {
            co_await model->aiConnection().disconnectChatGPTAccount();
            *finished = true;
        };
        // Runs at once up to the held logout and then returns here. The returned Task is dropped,
        // so done is what tells the test that the command has finished.
        run(m.get(), &done);
        EXPECT_TRUE(m->isTestingAIConnection());
        w.connection->held.clear();
        ASSERT_TRUE(waitUntil([&] { return done; }));

        EXPECT_FALSE(m->isTestingAIConnection());
        EXPECT_EQ(w.connection->calls, QStringList{"logout /usr/local/bin/codex"});
        EXPECT_EQ(m->aiConnectionMessage(), row.message);
        EXPECT_EQ(m->chatGPTAccount(), row.accountKept ? std::optional(kPastorAccount) : std::nullopt);
        EXPECT_EQ(m->chatGPTModels().size(), row.accountKept ? 2u : 0u);
        // Even a successful logout keeps the provider, the model and the effort, so a later login
        // finds the earlier choice again.
        EXPECT_EQ(m->aiProviderRawValue(), QStringLiteral("chatGPT"));
        EXPECT_EQ(w.world.stored(keys::chatGPTModel), PlistValue("codex-b"));
        EXPECT_EQ(w.world.stored(keys::chatGPTReasoningEffort), PlistValue("high"));
    }
}

// ---------------------------------------------------------------- the Codex program

// A folder with an executable "codex" file and an application folder holding one.
struct ProgramFolder {
    // The checks in here are expectations because a fatal assertion returns from its function,
    // which does not compile in a constructor.
    ProgramFolder() {
        QDir(dir.path()).mkpath(QStringLiteral("Codex.app/Contents/Resources"));
        for (const QString& p : {plain(), bundled()}) {
            QFile f(p);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            // The execute permission is what makes the file acceptable as a program. The next test
            // takes it away from one file and expects the choice to be refused.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString plain() const { return dir.path() + QStringLiteral("/codex"); }
    QString bundle() const { return dir.path() + QStringLiteral("/Codex.app"); }
    QString bundled() const { return bundle() + QStringLiteral("/Contents/Resources/codex"); }
    QTemporaryDir dir;
};

TEST(AIConnectionCommands, AChosenProgramIsStoredResolvedThenTheOldOneStopsBeforeTheCheck) {
    ProgramFolder programs;
    // The stored path is not always the chosen text. Surrounding spaces and line ends are cut off,
    // and an application folder is replaced by the program inside it, so choosing Codex.app stores
    // Codex.app/Contents/Resources/codex.
    const struct {
        const char* name;
        QString chosen;
        QString stored;
    } rows[] = {
        {"the program itself", programs.plain(), programs.plain()},
        {"spaces around the path", QStringLiteral("  ") + programs.plain() + QStringLiteral("\n"), programs.plain()},
        {"an application folder", programs.bundle(), programs.bundled()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        w.chooser->answer = row.chosen;
        // Holds the old program's stop, so that the state between the choice and the check can be
        // examined.
        w.connection->held.insert(QStringLiteral("disconnect"));
        // Offers only C, so the chosen codex-a is missing from the new program's list and the last
        // check can show that it is kept.
        w.connection->snapshotResult = {kPastorAccount, {kModelC}};
        const auto m = w.start({"chatGPT", "codex-a", "low"});
        m->setChatGPTAccount(ChatGPTAccount{QStringLiteral("old@example.kr"), QStringLiteral("pro")});
        m->setChatGPTModels({kModelA});
        m->setAiConnectionMessage(QStringLiteral("이전 메시지"));

        m->aiConnection().chooseChatGPTExecutable();
        EXPECT_EQ(w.chooser->asked,
                  (QStringList{QStringLiteral("ChatGPT 또는 Codex 선택"), QStringLiteral("설치된 codex 실행 파일을 선택하세요.")}));
        // All of this is already true when the command returns, while the old program is still
        // stopping. The account and models belonged to that program and must not be shown for the
        // new one.
        EXPECT_EQ(w.world.stored(keys::chatGPTExecutablePath), PlistValue(row.stored));
        EXPECT_EQ(m->chatGPTAccount(), std::nullopt);
        EXPECT_TRUE(m->chatGPTModels().empty());
        EXPECT_EQ(m->aiConnectionMessage(), std::nullopt);
        EXPECT_EQ(w.connection->calls, QStringList{"disconnect"});
        EXPECT_FALSE(m->isTestingAIConnection());  // the check waits for the old program to stop

        w.connection->held.clear();
        // No flag is raised while the stop is held, so connectionIdle alone would end this wait
        // too early. The message arrives only with the result of the check.
        ASSERT_TRUE(waitUntil([&] { return m->aiConnectionMessage().has_value() && connectionIdle(*m); }));
        // The order matters: the snapshot comes after the disconnect and goes to the resolved
        // path, not to the text that was chosen.
        EXPECT_EQ(w.connection->calls, (QStringList{"disconnect", "snapshot " + row.stored}));
        EXPECT_EQ(m->aiConnectionMessage(), kChecked);
        EXPECT_EQ(m->chatGPTAccount(), kPastorAccount);
        EXPECT_EQ(m->chatGPTModel(), QStringLiteral("codex-a"));  // not offered, kept
    }
}

TEST(AIConnectionCommands, AChoiceThatIsNoProgramOrNoChoiceKeepsTheEarlierProgram) {
    ProgramFolder programs;
    QFile::setPermissions(programs.plain(), QFile::ReadOwner | QFile::WriteOwner);  // not executable
    // A cancelled dialog leaves even the old message in place, while an unusable choice replaces
    // it with the missing-program text. The folder row names the directory that contains
    // Codex.app, one level above the application folder, and the search does not go down into it.
    const struct {
        const char* name;
        std::optional<QString> chosen;
        std::optional<QString> message;
    } rows[] = {
        {"cancelled", std::nullopt, QStringLiteral("이전 메시지")},
        {"missing file", QStringLiteral("/nonexistent/codex"), kRuntimeMissing},
        {"not executable", programs.plain(), kRuntimeMissing},
        {"a folder", programs.dir.path(), kRuntimeMissing},
        {"relative path", QStringLiteral("bin/codex"), kRuntimeMissing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        w.chooser->answer = row.chosen;
        const auto m = w.start();
        m->setChatGPTAccount(kPastorAccount);
        m->setChatGPTModels({kModelA});
        m->setAiConnectionMessage(QStringLiteral("이전 메시지"));
        m->aiConnection().chooseChatGPTExecutable();
        ASSERT_TRUE(test::settleBackgroundWork());
        EXPECT_EQ(m->aiConnectionMessage(), row.message);
        // A refused choice is checked before anything is stored or cleared, so the earlier
        // program, its account and its models all stay usable.
        EXPECT_EQ(w.world.stored(keys::chatGPTExecutablePath), PlistValue("/opt/codex/bin/codex"));
        EXPECT_EQ(m->chatGPTAccount(), kPastorAccount);
        EXPECT_EQ(m->chatGPTModels(), AIModelCapabilityList{kModelA});
        EXPECT_TRUE(w.connection->calls.isEmpty());
    }
}

// ---------------------------------------------------------------- the key presence

TEST(AIConnectionCommands, KeyPresenceIsAskedOffTheMainThreadAndAFailureReadsAsNone) {
    // In the first four rows the earlier value is the opposite of the expected one, so leaving it
    // untouched would fail. A locked or absent keyring reads as no key instead of raising an
    // error. In the cancelled row the keychain answers success, yet the value stays false, because
    // an answer that comes after a cancellation is dropped.
    const struct {
        const char* name;
        int32_t status;
        bool before;
        bool cancelled;
        bool after;
    } rows[] = {
        {"stored", KeychainStatus::success, false, false, true},
        {"none", KeychainStatus::itemNotFound, true, false, false},
        {"locked keyring", KeychainStatus::locked, true, false, false},
        {"no secret service", KeychainStatus::noService, true, false, false},
        {"caller cancelled", KeychainStatus::success, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        // Atomic because contains writes it on another thread while the test reads it on this one.
        std::atomic<bool> onMainThread{true};
        QThread* main = QThread::currentThread();
        KeychainClient client;
        client.contains = [&] {
            onMainThread = QThread::currentThread() == main;
            return row.status;
        };
        // Replaced before start(), so that the model is built with this keychain.
        w.keychain = std::make_shared<KeychainStorage>(client, [] { return false; });
        const auto m = w.start();
        m->setAiHasSavedAPIKey(row.before);
        CancellationToken token;
        if (row.cancelled) token.cancel();
        qm::waitFor(m->aiConnection().refreshAIKeyPresence(token));
        // The value starts as true and only contains can change it, so this also proves that the
        // keychain was asked, even in the row whose token was cancelled beforehand.
        EXPECT_FALSE(onMainThread);
        EXPECT_EQ(m->aiHasSavedAPIKey(), row.after);
    }
}

// ---------------------------------------------------------------- the take-over of a snapshot

TEST(AIConnectionCommands, ASnapshotIsTakenOverAndRepairsTheChatGPTChoice) {
    // With an account, an empty model choice becomes the default model or else the first one,
    // together with that model's own default effort: A and C with a stored "high" give codex-a and
    // "medium". A chosen model that is in the list keeps its effort if it accepts it or if it is
    // empty, and otherwise gets the default. A model missing from the list keeps both values,
    // which includes an id that differs only in case. Without an account the choice is left alone.
    const struct {
        const char* name;
        AIConnectionWorld::Stored stored;
        ChatGPTConnectionSnapshot snapshot;
        QString model;
        QString effort;
    } rows[] = {
        {"empty choice takes the default model", {"chatGPT", "", ""}, {kPastorAccount, {kModelA, kModelB}}, "codex-b", "high"},
        {"empty choice without a default takes the first", {"chatGPT", "", "high"}, {kPastorAccount, {kModelA, kModelC}}, "codex-a", "medium"},
        {"first model with no default effort", {"chatGPT", "", "high"}, {kPastorAccount, {kModelC}}, "codex-c", ""},
        {"empty list leaves the choice empty", {"chatGPT", "", ""}, {kPastorAccount, {}}, "", ""},
        {"stored model the list lacks stays", {"chatGPT", "codex-z", "max"}, {kPastorAccount, {kModelA, kModelB}}, "codex-z", "max"},
        {"effort the model lacks becomes its default", {"chatGPT", "codex-a", "high"}, {kPastorAccount, {kModelA, kModelB}}, "codex-a", "medium"},
        {"accepted effort stays", {"chatGPT", "codex-b", "minimal"}, {kPastorAccount, {kModelA, kModelB}}, "codex-b", "minimal"},
        {"empty effort stays empty", {"chatGPT", "codex-b", ""}, {kPastorAccount, {kModelA, kModelB}}, "codex-b", ""},
        {"model ids compare exactly", {"chatGPT", "Codex-B", "minimal"}, {kPastorAccount, {kModelB}}, "Codex-B", "minimal"},
        {"no account changes no choice", {"chatGPT", "", "high"}, {std::nullopt, {kModelA}}, "", "high"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        const auto m = w.start(row.stored);
        // A different account is set first, so that the row without an account shows it being
        // removed and not just never set.
        m->setChatGPTAccount(ChatGPTAccount{QStringLiteral("old@example.kr"), QStringLiteral("pro")});
        // The take-over is finished when this returns, so the checks need no wait. The repaired
        // choice is written to the store as well, which is where it is read back from.
        m->aiConnection().applyChatGPTSnapshot(row.snapshot);
        EXPECT_EQ(m->chatGPTAccount(), row.snapshot.account);
        EXPECT_EQ(m->chatGPTModels(), row.snapshot.models);
        EXPECT_EQ(w.world.stored(keys::chatGPTModel), PlistValue(row.model));
        EXPECT_EQ(w.world.stored(keys::chatGPTReasoningEffort), PlistValue(row.effort));
    }
}

TEST(AIConnectionCommands, AnEmptyModelListMakesTheNextRequestUnavailable) {
    AIConnectionWorld w;
    const auto m = w.start();
    // An account without models leaves no model to choose, so the failure must come when the
    // request is prepared, before anything is sent.
    m->aiConnection().applyChatGPTSnapshot({kPastorAccount, {}});
    try {
        (void)m->aiRequestConfiguration();
        // Without this line the test would pass if no exception were thrown at all.
        ADD_FAILURE() << "prepared a request without a model";
    } catch (const AIConnectionFailure& f) {
        EXPECT_EQ(f, AIConnectionFailure(AIConnectionFailure::modelUnavailable));
    }
}

// ---------------------------------------------------------------- the connection check

TEST(AIConnectionCheck, ReportsTheSelectedProvidersOutcomeOnBothLines) {
    // A check that runs but finds no account is not a failure: its text has no failure prefix and
    // is the same on both lines. Real failures carry the prefix in the message only. Provider
    // names compare exactly, so "ChatGPT" with a capital C is unknown and falls to the key check,
    // which makes no call to the ChatGPT connection.
    const struct {
        const char* name;
        const char* provider;
        std::function<void(AIConnectionWorld&)> script;
        QString message;
        QString status;
        QStringList calls;
    } rows[] = {
        {"account signed in", "chatGPT", [](AIConnectionWorld& w) { w.connection->snapshotResult = {kPastorAccount, {kModelA}}; }, kChecked, kChecked, {"snapshot /opt/codex/bin/codex"}},
        {"nobody signed in", "chatGPT", [](AIConnectionWorld&) {}, kCheckedNoAccount, kCheckedNoAccount, {"snapshot /opt/codex/bin/codex"}},
        {"program missing", "chatGPT", [](AIConnectionWorld& w) { w.connection->snapshotFailure = AIConnectionFailure::runtimeMissing; }, QStringLiteral("연결 실패 · ") + kRuntimeMissing, kRuntimeMissing, {"snapshot /opt/codex/bin/codex"}},
        {"no key stored", "apiKey", [](AIConnectionWorld&) {}, QStringLiteral("연결 실패 · 설정에서 OpenAI API 키를 저장해 주세요."), QStringLiteral("설정에서 OpenAI API 키를 저장해 주세요."), {}},
        {"unknown provider checks the key", "ChatGPT", [](AIConnectionWorld&) {}, QStringLiteral("연결 실패 · 설정에서 OpenAI API 키를 저장해 주세요."), QStringLiteral("설정에서 OpenAI API 키를 저장해 주세요."), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AIConnectionWorld w;
        row.script(w);
        const auto m = w.start({row.provider});
        // An account is already present in every row, so the answer that nobody is signed in can
        // come only from the snapshot and not from what the model held before.
        m->setChatGPTAccount(kPastorAccount);
        qm::waitFor(m->aiConnection().testAIConnection());
        EXPECT_EQ(m->aiConnectionMessage(), row.message);
        EXPECT_EQ(m->status(), row.status);
        EXPECT_EQ(w.connection->calls, row.calls);
        EXPECT_FALSE(m->isTestingAIConnection());
    }
}

TEST(AIConnectionCheck, AFailedCheckKeepsTheAccountAndABusyModelChecksNothing) {
    AIConnectionWorld w;
    w.connection->snapshotFailure = AIConnectionFailure::startupFailed;
    const auto m = w.start();
    m->setChatGPTAccount(kPastorAccount);
    m->setChatGPTModels({kModelA});
    qm::waitFor(m->aiConnection().testAIConnection());
    // A failure says nothing about who is signed in, so the last known account and models stay. A
    // snapshot that succeeds without an account does replace them.
    EXPECT_EQ(m->chatGPTAccount(), kPastorAccount);
    EXPECT_EQ(m->chatGPTModels(), AIModelCapabilityList{kModelA});

    m->setIsBusy(true);
    m->setAiConnectionMessage(QStringLiteral("이전 메시지"));
    // The task still completes when the guard turns the check away, so a caller that awaits it
    // does not hang.
    qm::waitFor(m->aiConnection().testAIConnection());
    EXPECT_EQ(m->aiConnectionMessage(), QStringLiteral("이전 메시지"));
    // The one call is from the failed check above; the busy model added none.
    EXPECT_EQ(w.connection->calls.size(), 1);
}

}  // namespace
}  // namespace qm
