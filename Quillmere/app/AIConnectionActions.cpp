// The model's AI connection commands: the provider, the ChatGPT account's login and logout,
// the Codex program, whether an API key is stored, and taking over a connection's account
// and models. Tasks hold the model weakly: it may go away while the Codex client works.
#include "app/AIConnectionActions.h"

#include "app/AppModel.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIFailureDescription.h"
#include "ai/AIRequestCancelled.h"
#include "ai/ChatGPTConnection.h"
#include "ai/KeychainStorage.h"
#include "ai/codex/CodexLaunchConfiguration.h"
#include "app/ChatGPTExecutableChooser.h"
#include "platform/UrlOpener.h"

#include <QPointer>
#include <algorithm>

namespace qm {

namespace {

// A browser login is given this long to complete.
constexpr double kChatGPTLoginWaitSeconds = 600.0;

std::exception_ptr aiConnectionCancellation() { return std::make_exception_ptr(AIRequestCancelled()); }

Task<void> aiConnectionLoginRun(QPointer<AppModel> model, std::shared_ptr<CancellationToken> token, QString path,
                                std::shared_ptr<ChatGPTConnection> connection, std::shared_ptr<UrlOpener> opener) {
    if (!model) co_return;
    QString message;
    try {
        if (!connection) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);
        const CodexLogin login = co_await connection->beginLogin(path);
        if (token->isCancelled()) {
            co_await connection->cancelLogin(login.id, aiConnectionCancellation());
            throw AIRequestCancelled();
        }
        if (!opener || !opener->open(login.url)) {
            co_await connection->cancelLogin(login.id, aiConnectionCancellation());
            throw AIConnectionFailure(AIConnectionFailure::loginFailed);
        }
        co_await connection->waitForLogin(login.id, kChatGPTLoginWaitSeconds, *token);
        if (token->isCancelled()) throw AIRequestCancelled();
        const ChatGPTConnectionSnapshot snapshot = co_await connection->snapshot(path);
        if (!model) co_return;
        model->aiConnection().applyChatGPTSnapshot(snapshot);
        if (!snapshot.account) throw AIConnectionFailure(AIConnectionFailure::signedOut);
        message = QStringLiteral("연결 성공 · ChatGPT 계정을 연결했습니다.");
    } catch (const AIRequestCancelled&) {
        message = QStringLiteral("ChatGPT 연결을 취소했습니다.");
    } catch (...) {
        message = aiFailureDescription(std::current_exception());
    }
    if (!model) co_return;
    model->setAiConnectionMessage(message);
    model->setIsConnectingChatGPT(false);
    model->chatGPTLoginTask.reset();
}

Task<void> aiConnectionLogoutRun(QPointer<AppModel> model) {
    if (!model || model->aiConnection().aiConnectionCommandsBlocked()) co_return;
    model->setIsTestingAIConnection(true);
    const QString path = model->chatGPTExecutablePath();
    const std::shared_ptr<ChatGPTConnection> connection = model->services().chatGPTConnection;
    std::optional<QString> failure;
    try {
        if (!connection) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);
        co_await connection->logout(path);
    } catch (...) {
        failure = aiFailureDescription(std::current_exception());
    }
    if (!model) co_return;
    if (failure) {
        // The account stays shown: the program may still be signed in.
        model->setAiConnectionMessage(*failure);
    } else {
        model->setChatGPTAccount(std::nullopt);
        model->setChatGPTModels({});
        model->setAiConnectionMessage(QStringLiteral("이 앱의 ChatGPT 연결을 해제했습니다."));
    }
    model->setIsTestingAIConnection(false);
}

Task<void> aiConnectionProviderCheckRun(QPointer<AppModel> model) {
    if (model) co_await model->aiConnection().testAIConnection();
}

// A new program: the running one stops first, so the check starts the chosen one.
Task<void> aiConnectionRestartRun(QPointer<AppModel> model, std::shared_ptr<ChatGPTConnection> connection) {
    if (connection) {
        try {
            co_await connection->disconnect();
        } catch (...) {
        }
    }
    if (model) co_await model->aiConnection().testAIConnection();
}

Task<void> aiConnectionKeyPresenceRun(QPointer<AppModel> model, std::shared_ptr<KeychainStorage> keychain,
                                      CancellationToken cancellation) {
    bool present = false;
    if (keychain) {
        // The secret service can block: ask it on the thread pool. A failure reads as no key.
        auto ask = [keychain]() -> bool {
            try {
                return keychain->containsAPIKey();
            } catch (...) {
                return false;
            }
        };
        present = co_await runDetached(std::move(ask));
    }
    if (cancellation.isCancelled() || !model) co_return;
    model->setAiHasSavedAPIKey(present);
}

}  // namespace

bool AIConnectionActions::aiConnectionCommandsBlocked() const {
    return m_model.isBusy() || m_model.isConnectingChatGPT() || m_model.isTestingAIConnection();
}

void AIConnectionActions::selectAIProvider(AIProvider provider) {
    if (aiConnectionCommandsBlocked()) return;
    m_model.setAiProviderRawValue(rawValue(provider));
    m_model.setAiConnectionMessage(std::nullopt);
    // Not kept: the check reports on its own and keeps a second one out.
    if (provider == AIProvider::chatGPT) aiConnectionProviderCheckRun(QPointer<AppModel>(&m_model));
}

void AIConnectionActions::connectChatGPTAccount() {
    if (aiConnectionCommandsBlocked()) return;
    m_model.setIsConnectingChatGPT(true);
    m_model.setAiConnectionMessage(QStringLiteral("브라우저에서 ChatGPT 로그인을 완료해 주세요."));
    const QString path = m_model.chatGPTExecutablePath();
    // The handle is in place before the task runs: its first steps may finish at once.
    auto token = std::make_shared<CancellationToken>();
    m_model.chatGPTLoginTask = token;
    aiConnectionLoginRun(QPointer<AppModel>(&m_model), token, path, m_model.services().chatGPTConnection,
                         m_model.services().urlOpener);
}

Task<void> AIConnectionActions::disconnectChatGPTAccount() {
    return aiConnectionLogoutRun(QPointer<AppModel>(&m_model));
}

void AIConnectionActions::chooseChatGPTExecutable() {
    if (aiConnectionCommandsBlocked()) return;
    if (!m_model.services().executableChooser) return;
    // Only a file can be chosen here (no application folders), so the message names the file.
    const std::optional<QString> chosen = m_model.services().executableChooser->chooseExecutable(
        QStringLiteral("ChatGPT 또는 Codex 선택"), QStringLiteral("설치된 codex 실행 파일을 선택하세요."));
    if (!chosen || chosen->isEmpty()) return;
    const std::optional<QString> executable = CodexLaunchConfiguration::executableURL(*chosen);
    if (!executable) {
        m_model.setAiConnectionMessage(AIConnectionFailure(AIConnectionFailure::runtimeMissing).errorDescription());
        return;
    }
    m_model.setChatGPTExecutablePath(*executable);
    m_model.setChatGPTAccount(std::nullopt);
    m_model.setChatGPTModels({});
    m_model.setAiConnectionMessage(std::nullopt);
    aiConnectionRestartRun(QPointer<AppModel>(&m_model), m_model.services().chatGPTConnection);
}

Task<void> AIConnectionActions::refreshAIKeyPresence(CancellationToken cancellation) {
    return aiConnectionKeyPresenceRun(QPointer<AppModel>(&m_model), m_model.services().keychain,
                                      std::move(cancellation));
}

void AIConnectionActions::applyChatGPTSnapshot(const ChatGPTConnectionSnapshot& snapshot) {
    m_model.setChatGPTAccount(snapshot.account);
    m_model.setChatGPTModels(snapshot.models);
    if (!snapshot.account) return;
    const auto& models = snapshot.models;
    if (m_model.chatGPTModel().isEmpty() && !models.empty()) {
        auto chosen = std::find_if(models.begin(), models.end(), [](const AIModelCapability& c) { return c.isDefault; });
        if (chosen == models.end()) chosen = models.begin();
        m_model.setChatGPTModel(chosen->id);
        m_model.setChatGPTReasoningEffort(chosen->defaultReasoningEffort);
    }
    const QString selected = m_model.chatGPTModel();
    const auto current =
        std::find_if(models.begin(), models.end(), [&selected](const AIModelCapability& c) { return c.id == selected; });
    // A stored choice the account does not offer stays as it is.
    if (current == models.end()) return;
    const QString effort = m_model.chatGPTReasoningEffort();
    if (!effort.isEmpty() && !current->reasoningEfforts.contains(effort))
        m_model.setChatGPTReasoningEffort(current->defaultReasoningEffort);
}

}  // namespace qm
