/*
 * Lets a test drive the ChatGPT account commands of an AppModel without a Codex process or a
 * browser. The test scripts results, failures and held steps on the shared fakes, and start stores
 * the settings and then builds the model over those same objects, so they can still be changed and
 * read while the model runs. In the connection, beginLogin, snapshot and logout log the call, wait
 * while their name is in held, and then throw the scripted failure or finish.
 */
#pragma once
// A model with a scripted ChatGPT connection, a recording browser and a scripted chooser of
// the Codex program. Each connection step can be held until the test lets it go.
#include "AppModelWorld.h"
#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/ChatGPTConnection.h"
#include "ai/KeychainStorage.h"
#include "app/ChatGPTExecutableChooser.h"
#include "app/SettingsKeys.h"
#include "platform/testing/FakeUrlOpener.h"
#include "ui/EventWaits.h"

#include <QCoroTimer>
#include <QSet>

namespace qm::test {

// Records each call as one line ("beginLogin /opt/codex", "cancelLogin L1 cancelled", ...).
class FakeChatGPTConnection final : public ChatGPTConnection {
public:
    // The call is logged before the hold, so a test can see that the step was reached while it is
    // still waiting. The failure and the result are read after the hold, so both can be set until
    // the release.
    Task<CodexLogin> beginLogin(QString executablePath) override {
        calls << QStringLiteral("beginLogin ") + executablePath;
        co_await whileHeld(QStringLiteral("beginLogin"));
        if (beginFailure) throw *beginFailure;
        co_return login;
    }
    // Has its own loop instead of whileHeld because the token must be checked on each pass.
    // Cancellation is noticed only while the step is held; otherwise the scripted outcome follows
    // at once. The timeout is logged but not applied: id L1 with 300 seconds gives "waitForLogin
    // L1 300".
    Task<void> waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation) override {
        calls << QStringLiteral("waitForLogin %1 %2").arg(id).arg(timeoutSeconds);
        // Like the client: a cancelled waiter ends with a cancellation.
        while (held.contains(QStringLiteral("waitForLogin"))) {
            if (cancellation.isCancelled()) throw AIRequestCancelled();
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        if (waitFailure) throw *waitFailure;
    }
    // Rethrows the failure to learn its type, so failure must hold an exception.
    // AIRequestCancelled is logged as cancelled, anything else as other. This step cannot be held.
    Task<void> cancelLogin(QString id, std::exception_ptr failure) override {
        QString kind = QStringLiteral("other");
        try {
            std::rethrow_exception(failure);
        } catch (const AIRequestCancelled&) {
            kind = QStringLiteral("cancelled");
        } catch (...) {
        }
        calls << QStringLiteral("cancelLogin ") + id + QLatin1Char(' ') + kind;
        // Without a co_return the body would hold no coroutine keyword and would have to return a
        // Task itself.
        co_return;
    }
    Task<ChatGPTConnectionSnapshot> snapshot(QString executablePath) override {
        calls << QStringLiteral("snapshot ") + executablePath;
        co_await whileHeld(QStringLiteral("snapshot"));
        if (snapshotFailure) throw *snapshotFailure;
        co_return snapshotResult;
    }
    Task<void> logout(QString executablePath) override {
        calls << QStringLiteral("logout ") + executablePath;
        co_await whileHeld(QStringLiteral("logout"));
        if (logoutFailure) throw *logoutFailure;
    }
    Task<void> disconnect() override {
        calls << QStringLiteral("disconnect");
        co_await whileHeld(QStringLiteral("disconnect"));
    }

    QStringList calls;
    QSet<QString> held;  // steps that wait until the test removes them
    CodexLogin login{QStringLiteral("L1"), QUrl(QStringLiteral("https://auth.example.test/oauth?state=1"))};
    ChatGPTConnectionSnapshot snapshotResult;
    // A failure stays set after it is thrown, so later calls of that step fail too until the test
    // resets it.
    std::optional<AIConnectionFailure> beginFailure, waitFailure, snapshotFailure, logoutFailure;

private:
    // Sleeping in short steps keeps the event loop running, so the test can go on and remove the
    // name. A step that is not held passes without suspending.
    Task<void> whileHeld(QString step) {
        while (held.contains(step)) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
};

class FakeExecutableChooser final : public ChatGPTExecutableChooser {
public:
    std::optional<QString> chooseExecutable(const QString& title, const QString& message) override {
        // Each call adds two entries, the title and then the message, so a second call starts at
        // index 2.
        asked << title << message;
        return answer;
    }
    std::optional<QString> answer;
    QStringList asked;
};

struct AIConnectionWorld {
    struct Stored {
        const char* provider = "chatGPT";
        const char* chatGPTModel = "";
        const char* chatGPTEffort = "";
        const char* executable = "/opt/codex/bin/codex";
    };

    std::unique_ptr<AppModel> start(const Stored& s) {
        world.store(keys::aiProviderRawValue, PlistValue(s.provider));
        world.store(keys::chatGPTModel, PlistValue(s.chatGPTModel));
        world.store(keys::chatGPTReasoningEffort, PlistValue(s.chatGPTEffort));
        world.store(keys::chatGPTExecutablePath, PlistValue(s.executable));
        AppServices services = world.services();
        services.chatGPTConnection = connection;
        services.urlOpener = opener;
        services.executableChooser = chooser;
        services.keychain = keychain;
        return std::make_unique<AppModel>(std::move(services));
    }
    // An overload instead of a default argument: GCC and Clang reject Stored{} there, since its
    // member initializers are not usable until the enclosing class is complete.
    std::unique_ptr<AppModel> start() { return start(Stored{}); }

    AppModelWorld world;
    std::shared_ptr<FakeChatGPTConnection> connection = std::make_shared<FakeChatGPTConnection>();
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeExecutableChooser> chooser = std::make_shared<FakeExecutableChooser>();
    // Null unless the test sets it. It must be set before start, which hands it over and replaces
    // whatever world.services() supplied.
    std::shared_ptr<KeychainStorage> keychain;
};

inline const ChatGPTAccount kPastorAccount{QStringLiteral("pastor@example.kr"), QStringLiteral("plus")};

}  // namespace qm::test
