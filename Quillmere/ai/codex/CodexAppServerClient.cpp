#include "ai/codex/CodexAppServerClient.h"
#include "ai/codex/CodexClientThread.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/codex/CodexGeneration.h"
#include "ai/codex/CodexLaunchConfiguration.h"
#include "ai/codex/CodexProcessTransport.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace qm {

namespace {

std::exception_ptr failure(AIConnectionFailure::Case c) { return std::make_exception_ptr(AIConnectionFailure(c)); }

json::JsonValue str(const char* s) { return json::JsonValue::string(QString::fromUtf8(s)); }

// Built outside the coroutines: gcc 12 cannot keep a braced list alive across a co_await.
json::JsonValue initializeParams() {
    json::JsonValue clientInfo = json::JsonValue::object({{QStringLiteral("name"), str("quillmere")},
                                                          {QStringLiteral("title"), str("퀼미어")},
                                                          {QStringLiteral("version"), str("0.9.4")}});
    json::JsonValue capabilities =
        json::JsonValue::object({{QStringLiteral("experimentalApi"), json::JsonValue::boolean(false)}});
    return json::JsonValue::object({{QStringLiteral("clientInfo"), std::move(clientInfo)},
                                    {QStringLiteral("capabilities"), std::move(capabilities)}});
}

json::JsonValue initializedNotification() {
    return json::JsonValue::object(
        {{QStringLiteral("method"), str("initialized")}, {QStringLiteral("params"), json::JsonValue::object()}});
}

}  // namespace

void CodexTimerDeleter::operator()(QTimer* timer) const {
    timer->stop();
    timer->deleteLater();
}

CodexTimer makeCodexTimer(std::chrono::milliseconds interval, bool singleShot) {
    CodexTimer timer(new QTimer);
    timer->setSingleShot(singleShot);
    timer->setInterval(interval);
    return timer;
}

// A start in progress, shared by every connect that arrives meanwhile.
struct CodexAppServerClient::Startup {
    std::vector<CodexCompletion<void>> waiters;
};

const QStringList& CodexAppServerClient::defaultLoginHosts() {
    // A build setting (CMake QM_CHATGPT_LOGIN_HOSTS).
    static const QStringList hosts =
        QString::fromLatin1(QM_CHATGPT_LOGIN_HOSTS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return hosts;
}

QString CodexAppServerClient::defaultRoot(const QString& supportDirectory) {
    return supportDirectory + QString::fromUtf8("/ChatGPTConnection");
}

CodexAppServerClient::CodexAppServerClient(Options options)
    : m_options(std::move(options)), m_callbackTarget(std::make_shared<CallbackTarget>()),
      m_sessionID(QUuid::createUuid()) {
    m_callbackTarget->client = this;
    if (!m_options.isDisabled) m_options.isDisabled = [] { return false; };
}

CodexAppServerClient::~CodexAppServerClient() {
    // Detaches the transport's callbacks before anything of the client goes away.
    {
        std::lock_guard lock(m_callbackTarget->mutex);
        m_callbackTarget->client = nullptr;
    }
    if (m_transport) m_transport->stop();
    m_transport.reset();
}

Task<void> CodexAppServerClient::disconnect() {
    auto op = [this]() -> Task<void> {
        shutDown(failure(AIConnectionFailure::disconnected));
        co_return;
    };
    co_await onClientThread<void>(std::move(op));
}

Task<void> CodexAppServerClient::connect(QString executablePath, std::optional<CancellationToken> cancellation) {
    if (m_options.isDisabled()) throw AIConnectionFailure(AIConnectionFailure::isolated);
    if (cancellation && cancellation->isCancelled()) throw AIRequestCancelled();
    if (m_startup) {
        CodexCompletion<void> joined(this);
        m_startup->waiters.push_back(joined);
        co_await joined;
        co_return;
    }
    if (m_transport) {
        if (m_connectedExecutable == executablePath) co_return;
        shutDown(failure(AIConnectionFailure::disconnected));
    }
    m_connectedExecutable = executablePath;
    auto startup = std::make_shared<Startup>();
    m_startup = startup;
    std::exception_ptr error;
    try {
        co_await start(executablePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (m_startup == startup) m_startup.reset();
    if (error) shutDown(error);
    for (auto& waiter : startup->waiters) {
        if (error) waiter.fail(error);
        else waiter.resolve();
    }
    if (error) std::rethrow_exception(error);
}

Task<void> CodexAppServerClient::start(QString executablePath) {
    const QUuid session = QUuid::createUuid();
    m_sessionID = session;
    std::unique_ptr<CodexRPCTransport> transport;
    if (m_options.transportFactory) {
        transport = m_options.transportFactory();
    } else {
        auto configuration = CodexLaunchConfiguration::make(executablePath, m_options.root, true, m_options.environment);
        transport = m_options.processes
                        ? std::make_unique<CodexProcessTransport>(std::move(configuration), m_options.processes)
                        : std::make_unique<CodexProcessTransport>(std::move(configuration));
    }
    m_transport = std::move(transport);
    // The callbacks run on any thread and only queue events for this thread, in order; a queued
    // event dies with the client it was posted to.
    m_transport->start(
        [target = m_callbackTarget, session](QByteArray chunk) {
            std::lock_guard lock(target->mutex);
            if (CodexAppServerClient* client = target->client)
                QMetaObject::invokeMethod(
                    client, [client, session, chunk = std::move(chunk)] { client->receive(chunk, session); },
                    Qt::QueuedConnection);
        },
        [target = m_callbackTarget, session] {
            std::lock_guard lock(target->mutex);
            if (CodexAppServerClient* client = target->client)
                QMetaObject::invokeMethod(
                    client,
                    [client, session] {
                        if (client->m_sessionID == session)
                            client->shutDown(failure(AIConnectionFailure::disconnected));
                    },
                    Qt::QueuedConnection);
        });
    json::JsonValue params = initializeParams();
    co_await rpc(QString::fromUtf8("initialize"), std::move(params), m_options.limits.request);
    send(initializedNotification());
}

void CodexAppServerClient::shutDown(std::exception_ptr error) {
    m_sessionID = QUuid::createUuid();
    if (m_transport) {
        m_transport->stop();
        m_transport.reset();
    }
    m_buffer.clear();
    std::map<qint64, Pending> pending;
    pending.swap(m_pending);
    for (auto& [id, call] : pending) {
        if (call.deadline) call.deadline->stop();
        if (call.cancellationPoll) call.cancellationPoll->stop();
        call.completion.fail(error);
    }
    if (m_generation) finishGeneration(m_generation->id, std::nullopt, error);
    m_loginDeadline.reset();
    std::optional<CodexCompletion<void>> waiter = std::move(m_loginWaiter);
    m_loginWaiter.reset();
    m_loginID.reset();
    m_loginResults.clear();
    if (waiter) waiter->fail(error);
}

// ---- the message layer ----

Task<json::JsonValue> CodexAppServerClient::rpc(QString method, json::JsonValue params, std::chrono::milliseconds timeout,
                                                std::optional<CancellationToken> cancellation) {
    if (cancellation && cancellation->isCancelled()) throw AIRequestCancelled();
    if (!m_transport) throw AIConnectionFailure(AIConnectionFailure::disconnected);
    const qint64 id = ++m_sequence;
    Pending call{CodexCompletion<json::JsonValue>(this), makeCodexTimer(timeout, true), nullptr};
    CodexCompletion<json::JsonValue> completion = call.completion;
    QObject::connect(call.deadline.get(), &QTimer::timeout, this,
                     [this, id] { failRPC(id, failure(AIConnectionFailure::timeout)); });
    call.deadline->start();
    if (cancellation) {
        call.cancellationPoll = makeCodexTimer(m_options.limits.cancellationPoll, false);
        QObject::connect(call.cancellationPoll.get(), &QTimer::timeout, this, [this, id, token = *cancellation] {
            if (token.isCancelled()) failRPC(id, std::make_exception_ptr(AIRequestCancelled()));
        });
        call.cancellationPoll->start();
    }
    m_pending.emplace(id, std::move(call));
    try {
        send(json::JsonValue::object({{QString::fromUtf8("id"), json::JsonValue::integer(id)},
                                      {QString::fromUtf8("method"), json::JsonValue::string(method)},
                                      {QString::fromUtf8("params"), std::move(params)}}));
    } catch (...) {
        failRPC(id, std::current_exception());
    }
    co_return co_await completion;
}

void CodexAppServerClient::send(const json::JsonValue& message) {
    if (!m_transport) throw AIConnectionFailure(AIConnectionFailure::disconnected);
    QByteArray bytes = json::write(message);
    bytes.append('\n');
    try {
        m_transport->send(bytes);
    } catch (...) {
        throw AIConnectionFailure(AIConnectionFailure::disconnected);
    }
}

void CodexAppServerClient::failRPC(qint64 id, std::exception_ptr error) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    Pending call = std::move(it->second);
    m_pending.erase(it);
    if (call.deadline) call.deadline->stop();
    if (call.cancellationPoll) call.cancellationPoll->stop();
    call.completion.fail(std::move(error));
}

void CodexAppServerClient::receive(const QByteArray& chunk, const QUuid& session) {
    if (session != m_sessionID || !m_transport) return;
    if (!m_buffer.append(chunk)) {
        shutDown(failure(AIConnectionFailure::malformedResponse));
        return;
    }
    while (std::optional<QByteArray> line = m_buffer.nextLine()) {
        if (line->isEmpty()) continue;
        CodexIncomingMessage message;
        try {
            message = CodexIncomingMessage::read(*line);
        } catch (const json::JsonDecodeError&) {
            shutDown(failure(AIConnectionFailure::malformedResponse));
            return;
        }
        route(std::move(message));
        if (session != m_sessionID) return;  // the message ended the connection
    }
    m_buffer.compact();
}

void CodexAppServerClient::route(CodexIncomingMessage message) {
    switch (message.kind) {
    case CodexIncomingMessage::serverRequest: {
        try {
            send(json::JsonValue::object(
                {{QString::fromUtf8("id"), message.id},
                 {QString::fromUtf8("error"),
                  json::JsonValue::object({{QString::fromUtf8("code"), json::JsonValue::integer(-32601)},
                                           {QString::fromUtf8("message"), str(refusalMessage)}})}}));
        } catch (...) {
        }
        if (m_generation) shutDown(failure(AIConnectionFailure::toolsNotAllowed));
        return;
    }
    case CodexIncomingMessage::response: {
        auto it = m_pending.find(message.responseID);
        if (it == m_pending.end()) return;
        Pending call = std::move(it->second);
        m_pending.erase(it);
        if (call.deadline) call.deadline->stop();
        if (call.cancellationPoll) call.cancellationPoll->stop();
        if (message.isError)
            call.completion.fail(std::make_exception_ptr(AIConnectionFailure::requestFailedWith(message.errorCode)));
        else if (message.result)
            call.completion.resolve(std::move(*message.result));
        else
            call.completion.fail(failure(AIConnectionFailure::malformedResponse));
        return;
    }
    case CodexIncomingMessage::notification:
        notification(message.method, message.params);
        return;
    case CodexIncomingMessage::ignored:
        return;
    }
}

void CodexAppServerClient::notification(const QString& method, const json::JsonValue& params) {
    if (method == QLatin1String("account/login/completed")) loginCompleted(params);
    else if (method == QLatin1String("item/started") || method == QLatin1String("item/completed") ||
             method == QLatin1String("turn/completed"))
        turnNotification(method, params);
}

void CodexAppServerClient::loginCompleted(const json::JsonValue& params) {
    const json::JsonValue* id = params.find(QString::fromUtf8("loginId"));
    if (!id || id->type() != json::JsonType::String) return;
    const json::JsonValue* successValue = params.find(QString::fromUtf8("success"));
    const bool success = successValue && successValue->type() == json::JsonType::Bool && successValue->toBool();
    const QString loginId = id->toString();
    if (m_loginID && *m_loginID != loginId) return;
    if (m_loginID && m_loginWaiter) {
        CodexCompletion<void> waiter = *m_loginWaiter;
        m_loginWaiter.reset();
        m_loginID.reset();
        m_loginDeadline.reset();
        if (success) waiter.resolve();
        else waiter.fail(failure(AIConnectionFailure::loginFailed));
        return;
    }
    m_loginResults[loginId] = success;
}

}  // namespace qm
