// The AI road into LibreOffice Writer as its user takes it: the real quillmere binary with
// empty settings, an API key in a keyring of the run's own, and a loopback Responses-style
// server named at run time (QUILLMERE_OPENAI_LOOPBACK). One Writer and one application take
// the inline suggestions to their confirmation, then a whole proposal through apply, undo and
// redo; after every step Writer's paragraphs and each character's attributes are read back.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "LoopbackHttpServer.h"
#include "WriterRuns.h"
#include "TestSupport.h"
#include "WriterUnderTest.h"
#include "ai/KeychainClient.h"
#include "app/SettingsKeys.h"
#include "platform/BuildInfo.h"
#include "platform/UserDefaults.h"
#include "platform/linux/LibsecretSecretStore.h"
#include "platform/linux/X11RunningApps.h"
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

// GNOME Keyring on this desktop's private session bus, with a login keyring of its own.
class PrivateKeyring {
public:
    // Asks the daemon to end, gives it five seconds and kills it only if it is still running. The
    // body runs before the members are destroyed, so the process is stopped before its temporary
    // home is removed.
    ~PrivateKeyring() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }
    // Returns nothing on success and otherwise the reason, which the test prints as its skip
    // message. On success the service answers on the session bus, so secrets may be stored only
    // after this call.
    std::optional<QString> start() {
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
            return QStringLiteral("gnome-keyring-daemon is not installed");
        auto bus = QDBusConnection::sessionBus().interface();
        if (!bus) return QStringLiteral("no session bus");
        // One started on demand by another program on this bus (the desktop's own service
        // file) holds no unlocked keyring: ours replaces it.
        const QString name = QStringLiteral("org.freedesktop.secrets");
        // Remembers who owns the name now, or an empty string if nobody does. With an owner such
        // as :1.5 already there, registration alone would prove nothing; the wait below needs a
        // different owner, such as :1.9.
        const QString before = bus->isServiceRegistered(name).value() ? bus->serviceOwner(name).value() : QString();
        // Starting from the inherited environment keeps the session bus address, while the
        // overrides below move the home and XDG folders into the temporary directory, away from
        // the user's own keyrings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"data", "config", "cache", "run"}) QDir(m_home.path()).mkpath(QLatin1String(folder));
        env.insert("HOME", m_home.path());
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Staying in the foreground keeps the daemon as the direct child of this QProcess, so the
        // destructor can stop it. With --unlock it reads the login password from standard input.
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--replace"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!m_daemon.waitForStarted(10000)) return QStringLiteral("the keyring did not start");
        m_daemon.write("quillmere-test-password");
        // The daemon reads the password up to end of input, so the channel has to be closed before
        // it can go on. No newline is written, as it would count as part of the password.
        m_daemon.closeWriteChannel();
        if (!pumpUntil([&] {
                if (!bus->isServiceRegistered(name).value()) return false;
                const QString owner = bus->serviceOwner(name).value();
                return !owner.isEmpty() && owner != before;
            },
                       20s))
            return QStringLiteral("the keyring did not take its bus name");
        return std::nullopt;
    }

private:
    QTemporaryDir m_home;
    QProcess m_daemon;
};

// Wraps the text the way a Responses-style reply nests it: an output array holds a message, whose
// content array holds an output_text. Text that is itself JSON, like the inline suggestions,
// travels as an escaped string.
QByteArray responsesAnswer(const QString& text) {
    const QJsonObject content{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"status", "completed"}, {"content", QJsonArray{content}}};
    return QJsonDocument(QJsonObject{{"status", "completed"}, {"output", QJsonArray{message}}}).toJson(QJsonDocument::Compact);
}

const QString kShown = QString::fromUtf8("AI 제안을 LibreOffice Writer에 표시했습니다. 적용 버튼으로 확정할 수 있습니다.");

}  // namespace

TEST(AppAIInWriter, InlineSuggestionsAndAWholeProposalKeepTheOriginalsAttributes) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    // Declared before the keyring, the application and Writer, so it is destroyed after them and
    // the desktop stays locked until all three are gone.
    DesktopLock lock;
    PrivateKeyring keyring;
    if (const auto why = keyring.start()) GTEST_SKIP() << why->toStdString();
    // The key the user saved in the settings window earlier.
    ASSERT_EQ(LibsecretSecretStore().store(BuildInfo::bundleIdentifier(), QLatin1String(KeychainClient::account),
                                           QByteArray("sk-desktop")),
              SecretStatus::Success);

    // Positions used below: the bold red word is characters 4 to 7, the space after it is 8, and
    // the last word is 9 and 10, eleven characters in all. The resolved text differs only at 10.
    const QString original = QString::fromUtf8("은혜와 굵은빨강 평강");
    const QString resolved = QString::fromUtf8("은혜와 굵은빨강 평안");
    const QString rewritten = QString::fromUtf8("은혜와 평안을 전합니다");
    // First the inline suggestions, then the whole rewrite.
    int answered = 0;
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
        // The counter is raised after the comparison, so request 0 gets the suggestions and each
        // later one gets the rewrite. An unexpected extra request would still be answered; the
        // count at the end of the test catches it.
        const QString answer = answered++ == 0
                                   ? QStringLiteral(R"({"suggestions":[{"original":"평강","replacement":"평안","action":"replace"}]})")
                                   : rewritten;
        return LoopbackHttpServer::Response::json(200, responsesAnswer(answer));
    });

    QTemporaryDir folder;
    const QString sermon = writeSermonFile(
        folder.path(), QString::fromUtf8("은혜와 <text:span text:style-name=\"BoldRed\">굵은빨강</text:span> 평강"));
    ASSERT_FALSE(sermon.isEmpty());
    AppUnderTest app;
    {
        // The settings file must exist and be flushed before the application starts. The inner
        // scope also ends this writer's life before then.
        QDir().mkpath(app.homePath(QStringLiteral("config/Quillmere")));
        auto defaults = openFileUserDefaults(BuildInfo::bundleIdentifier(), app.homePath(QStringLiteral("config/Quillmere")));
        defaults->set(QLatin1String(keys::model), PlistValue(QStringLiteral("gpt-5.4-mini")));
        ASSERT_TRUE(defaults->flush());
    }
    const auto appError =
        app.start({QStringLiteral("QUILLMERE_OPENAI_LOOPBACK=http://127.0.0.1:") + QString::number(server.port())});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(QString::fromUtf8("수정 도구"))) << app.dump();
    // The result is not asserted here; the press after it is, and that one fails the test if its
    // button cannot be reached.
    app.press(QString::fromUtf8("AI 도움"), 2s);
    ASSERT_TRUE(app.press(QString::fromUtf8("윤문"))) << app.dump();

    WriterUnderTest writer;
    const auto writerError = writer.start(sermon);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // Waits until Writer has loaded the file and shows the expected text, since the attributes
    // read next are the baseline for all later comparisons.
    auto shown = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == original; });
    ASSERT_FALSE(shown.empty());
    const auto read = characterAttributes(writer, 0, original.size());
    ASSERT_TRUE(read);
    const auto before = *read;
    // Makes sure the baseline really holds the red word, here by its first character. If the style
    // had not been loaded, the later checks would compare plain text with plain text and pass.
    ASSERT_EQ(before[4].value(QStringLiteral("fg-color")), QStringLiteral("192,0,0"));
    // Goes to the start of the document and extends the selection to the end of the line. This
    // covers the whole paragraph only while it is the first one and fits on one line.
    const auto selectParagraph = [&] {
        return writer.activate() && writer.key(XK_Home, true) && writer.key(XK_End, false, true);
    };

    X11RunningApps desktop;
    // Presses one of our buttons with our window in front; the status it ends in.
    const auto pressAndWait = [&](const QString& button) -> std::optional<QString> {
        // Activation is requested again on each round until our window is reported in front,
        // because the window manager may take a while to act on it.
        if (!pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s))
            return std::nullopt;
        // Read before the press so that even a quick result counts as a change. It follows that
        // two steps in a row must not end in the same status, or the second would wait until it
        // times out.
        const auto previous = app.statusLine();
        if (!app.press(button)) return std::nullopt;
        // An intermediate status, passed over together with those ending in an ellipsis, so that
        // the wait ends on the outcome and not on progress.
        const QString staged = QString::fromUtf8("AI 결과가 준비되었습니다. 원문과 비교한 뒤 LibreOffice Writer에 제안을 표시하세요.");
        return app.waitForStatus(
            [&](const QString& s) { return s != previous && s != staged && !s.endsWith(QString::fromUtf8("…")); }, 90s);
    };
    const auto paragraphsAre = [&](const QStringList& texts) {
        const auto ps = writer.waitForParagraphs([&](const auto& ps) {
            QStringList got;
            for (const auto& p : ps) got << p.text;
            return got == texts;
        });
        // Returns the texts last read instead of a yes or no, so a failing EXPECT_EQ prints the
        // actual paragraphs beside the expected ones.
        QStringList got;
        for (const auto& p : ps) got << p.text;
        return got;
    };
    // Characters [from, from + n) of paragraph p against those of the original at `at`.
    const auto expectKept = [&](size_t p, int from, int at, int n, const char* step) {
        // Reading begins at the start of the paragraph, so from + n characters are needed to reach
        // the last one compared.
        const auto now = characterAttributes(writer, p, from + n);
        // A fatal assertion inside a lambda leaves only the lambda: the failure is recorded, but
        // the test goes on with its next step.
        ASSERT_TRUE(now) << step;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ((*now)[size_t(from + i)], before[size_t(at + i)]) << step << ": character " << from + i;
    };

    // Inline: the marks in the document, the bold red word as it was; then confirmed.
    ASSERT_TRUE(selectParagraph());
    auto status = pressAndWait(QString::fromUtf8("괄호로 수정사항 제안"));
    ASSERT_TRUE(status) << app.dump();
    EXPECT_EQ(*status, kShown);
    const QString marked = original + QString::fromUtf8(" (→ 평안)");
    EXPECT_EQ(paragraphsAre({marked}), QStringList{marked});
    // The marks are appended after the text, so all eleven original characters must still have
    // their attributes.
    expectKept(0, 0, 0, original.size(), "inline proposal");
    screenshot(QStringLiteral("writer-ai-inline-proposal"));
    status = pressAndWait(QString::fromUtf8("괄호 수정사항 적용"));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, QString::fromUtf8("AI 제안을 원문에 적용했습니다."));
    EXPECT_EQ(paragraphsAre({resolved}), QStringList{resolved});
    // Nine characters, 0 to 8, lie before the replaced word and take in the red word and the space
    // after it.
    expectKept(0, 0, 0, 9, "inline confirmed");
    screenshot(QStringLiteral("writer-ai-inline-confirmed"));

    // Whole: the purple answer under the untouched original, then apply, undo and redo.
    ASSERT_TRUE(selectParagraph());
    status = pressAndWait(QString::fromUtf8("전체 수정 제안"));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, kShown);
    EXPECT_EQ(paragraphsAre({resolved, rewritten}), (QStringList{resolved, rewritten}));
    expectKept(0, 0, 0, 9, "whole proposal, original");
    const auto proposal = characterAttributes(writer, 1, rewritten.size());
    ASSERT_TRUE(proposal);
    // The last character of the original is plain, not bold red. The proposal is expected to share
    // its font, size and weight and to differ from it in colour.
    const auto& last = before.back();
    for (int i = 0; i < rewritten.size(); ++i) {
        const auto& a = (*proposal)[size_t(i)];
        if (rewritten[i] == u' ') continue;
        EXPECT_EQ(a.value(QStringLiteral("family-name")), last.value(QStringLiteral("family-name"))) << i;
        EXPECT_EQ(a.value(QStringLiteral("size")), last.value(QStringLiteral("size"))) << i;
        EXPECT_EQ(a.value(QStringLiteral("weight")), last.value(QStringLiteral("weight"))) << i;
        EXPECT_EQ(a.value(QStringLiteral("fg-color")), QStringLiteral("175,82,222")) << i;
    }
    screenshot(QStringLiteral("writer-ai-whole-proposal"));

    status = pressAndWait(QString::fromUtf8("전체 수정 제안 적용"));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, QString::fromUtf8("AI 제안을 원문에 적용했습니다."));
    EXPECT_EQ(paragraphsAre({rewritten}), QStringList{rewritten});
    screenshot(QStringLiteral("writer-ai-whole-applied"));

    status = pressAndWait(QString::fromUtf8("AI 제안 되돌리기"));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, QString::fromUtf8("✅ 마지막 AI 제안을 되돌렸습니다."));
    // Undo takes back only the whole rewrite. The text returns to the resolved sentence, with the
    // inline correction still in place, not to the very first one.
    EXPECT_EQ(paragraphsAre({resolved}), QStringList{resolved});
    expectKept(0, 0, 0, 9, "whole undone");
    screenshot(QStringLiteral("writer-ai-whole-undone"));

    status = pressAndWait(QString::fromUtf8("AI 제안 다시 적용"));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, QString::fromUtf8("✅ 마지막 AI 제안을 다시 적용했습니다."));
    EXPECT_EQ(paragraphsAre({rewritten}), QStringList{rewritten});
    screenshot(QStringLiteral("writer-ai-whole-redone"));
    ASSERT_TRUE(writer.activate());
    screenshot(QStringLiteral("writer-ai-whole-redone-document"));
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    screenshot(QStringLiteral("writer-ai-whole-redone-status"));
    // One request for each of the two proposals; confirming, applying, undoing and redoing must
    // work without asking the server again.
    EXPECT_EQ(server.requests().size(), 2u);
}
