// The connection check of the selected AI provider: the ChatGPT account through the Codex
// program, or the stored API key against the chosen model.
#include "app/AIConnectionActions.h"

#include "app/AppModel.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIFailureDescription.h"
#include "ai/AITextService.h"
#include "ai/ChatGPTConnection.h"
#include "ai/OpenAIService.h"

#include <QPointer>

namespace qm {

namespace {

// The QPointer is copied into the coroutine's frame and turns null when the model is destroyed, so
// it is tested again after each wait before the model is touched. Returning early there leaves
// nothing to undo, as the busy flag went with the model.
Task<void> aiConnectionCheckRun(QPointer<AppModel> model) {
    if (!model) co_return;
    if (model->aiConnection().aiConnectionCommandsBlocked()) co_return;
    // Raised before the first co_await, so the flag is already up when control first returns to
    // the event loop.
    model->setIsTestingAIConnection(true);
    model->setAiConnectionMessage(std::nullopt);
    std::optional<QString> success;
    QString failure;
    try {
        // Only exactly "chatGPT" is the account; every other value checks the API key.
        if (aiProviderReading(model->aiProviderRawValue()) == AIProvider::chatGPT) {
            const std::shared_ptr<ChatGPTConnection> connection = model->services().chatGPTConnection;
            if (!connection) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);
            // The local shared_ptr keeps the connection alive across this wait, even if the model
            // and its services go meanwhile.
            const ChatGPTConnectionSnapshot snapshot = co_await connection->snapshot(model->chatGPTExecutablePath());
            if (!model) co_return;
            model->aiConnection().applyChatGPTSnapshot(snapshot);
            // A missing account also counts as success here: the request to connect one is shown
            // without the failure prefix.
            success = snapshot.account ? QStringLiteral("연결 성공 · ChatGPT 계정과 모델 목록을 확인했습니다.")
                                       : QStringLiteral("ChatGPT 계정에 연결해 주세요.");
        } else {
            const std::optional<QString> key = co_await model->aiAPIKeyForRequest();
            if (!model) co_return;
            if (!key) throw OpenAIFailure(OpenAIFailure::missingKey);
            const std::shared_ptr<AITextService> service = model->services().aiTextService;
            if (!service || !service->openAISession()) throw OpenAIFailure(OpenAIFailure::network);
            const QString confirmed =
                co_await OpenAIService::testConnection(model->model(), *key, *service->openAISession());
            success = QStringLiteral("연결 성공 · ") + confirmed;
        }
    } catch (...) {
        failure = aiFailureDescription(std::current_exception());
    }
    // Covers both the API key request and a throw from either wait, after which the model may be
    // gone.
    if (!model) co_return;
    if (success) {
        model->setAiConnectionMessage(*success);
        model->setStatus(*success);
    } else {
        model->setAiConnectionMessage(QStringLiteral("연결 실패 · ") + failure);
        model->setStatus(failure);
    }
    model->setIsTestingAIConnection(false);
}

}  // namespace

// Not a coroutine itself, so no frame holds this object's this pointer.
Task<void> AIConnectionActions::testAIConnection() { return aiConnectionCheckRun(QPointer<AppModel>(&m_model)); }

}  // namespace qm
