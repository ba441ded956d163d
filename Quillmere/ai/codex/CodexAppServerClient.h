#pragma once
// The one client of the Codex app server: owns the only Codex child, starts it on demand
// with the handshake, speaks line-framed JSON-RPC with it (ids, time limits, routing,
// refusal of the server's own requests) and shuts it down. Everything runs on the thread
// the client lives on, one step at a time; the public operations may be called from any
// thread and continue there. Transport callbacks only post events to that thread, in order.
#include "ai/ChatGPTConnection.h"
#include "ai/ChatGPTConnectionSnapshot.h"
#include "ai/ChatGPTRewriter.h"
#include "ai/codex/CodexCompletion.h"
#include "ai/codex/CodexIncomingMessage.h"
#include "ai/codex/CodexRPCTransport.h"
#include "ai/codex/CodexTimeLimits.h"
#include "foundation/Json.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <map>
#include <memory>
#include <mutex>

class QTimer;

namespace qm {

class ChildProcesses;

class CodexAppServerClient : public QObject, public ChatGPTRewriter, public ChatGPTConnection {
public:
    using TransportFactory = std::function<std::unique_ptr<CodexRPCTransport>()>;
    struct Options {
        TransportFactory transportFactory;          // none: the Codex program itself
        std::shared_ptr<ChildProcesses> processes;  // starts that program; none: the desktop's own
        QString root;                               // the connection's private folder
        std::function<bool()> isDisabled;           // true in the isolated run
        CodexTimeLimits limits;
        QStringList loginHosts;  // the provider's sign-in hosts, exact
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };
    static const QStringList& defaultLoginHosts();
    // The application's data folder + "/ChatGPTConnection".
    static QString defaultRoot(const QString& supportDirectory);
    static constexpr const char* refusalMessage = "Tools are disabled in Quillmere.";

    explicit CodexAppServerClient(Options options);
    ~CodexAppServerClient() override;

    // Public operations; callable from any thread.
    Task<ChatGPTConnectionSnapshot> snapshot(QString executablePath) override;
    Task<CodexLogin> beginLogin(QString executablePath) override;
    Task<void> waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation = {}) override;
    Task<void> cancelLogin(QString id, std::exception_ptr failure) override;
    Task<void> logout(QString executablePath) override;
    Task<QString> rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                          CancellationToken cancellation) override;
    Task<void> disconnect() override;
    // Connects and reads the model list alone (the connection test of a chosen program).
    Task<std::vector<AIModelCapability>> models(QString executablePath);

    static bool isOfficialLoginURL(const QUrl& url, const QStringList& hosts);

    // Client thread only; public for the tests.
    Task<void> connect(QString executablePath, std::optional<CancellationToken> cancellation = std::nullopt);
    Task<json::JsonValue> rpc(QString method, json::JsonValue params, std::chrono::milliseconds timeout,
                              std::optional<CancellationToken> cancellation = std::nullopt);
    void send(const json::JsonValue& message);
    void receive(const QByteArray& chunk, const QUuid& session);
    void failRPC(qint64 id, std::exception_ptr error);
    void shutDown(std::exception_ptr error);
    const QUuid& sessionID() const { return m_sessionID; }
    qint64 sequence() const { return m_sequence; }
    bool isConnected() const { return m_transport != nullptr; }
    const QString& root() const { return m_options.root; }

private:
    struct Pending {
        CodexCompletion<json::JsonValue> completion;
        CodexTimer deadline;
        CodexTimer cancellationPoll;
    };
    struct Startup;
    struct Generation;

    template <class T, class F> Task<T> onClientThread(F makeTask);
    Task<void> start(QString executablePath);
    void route(CodexIncomingMessage message);
    void notification(const QString& method, const json::JsonValue& params);
    void loginCompleted(const json::JsonValue& params);
    void turnNotification(const QString& method, const json::JsonValue& params);

    Task<std::optional<ChatGPTAccount>> readAccount();
    Task<std::vector<AIModelCapability>> readModels();
    Task<void> cancelLoginHere(QString id, std::exception_ptr failure);
    Task<QString> rewriteHere(QString text, QString instruction, AIRequestConfiguration configuration,
                              CancellationToken cancellation);
    Task<QString> waitForGeneration(QUuid id);
    void finishGeneration(const QUuid& id, std::optional<QString> text, std::exception_ptr error);
    Task<void> cancelGeneration(QUuid id, std::exception_ptr failure);
    bool isBusy() const;

    // What the transport's callbacks reach the client through: a callback already under way
    // when the client goes may still run, so it finds the client under this lock or not at all.
    struct CallbackTarget {
        std::mutex mutex;
        CodexAppServerClient* client = nullptr;
    };

    Options m_options;
    std::shared_ptr<CallbackTarget> m_callbackTarget;
    std::unique_ptr<CodexRPCTransport> m_transport;
    QUuid m_sessionID;
    std::shared_ptr<Startup> m_startup;
    QString m_connectedExecutable;
    CodexLineBuffer m_buffer;
    qint64 m_sequence = 0;
    std::map<qint64, Pending> m_pending;
    std::unique_ptr<Generation> m_generation;
    bool m_cancellationInProgress = false;
    std::optional<QString> m_loginID;
    std::map<QString, bool> m_loginResults;
    std::optional<CodexCompletion<void>> m_loginWaiter;
    CodexTimer m_loginDeadline;
};

}  // namespace qm
