/*
 * Builds the services behind the AI features and wires them to one shared isolation check. The
 * Codex client and the network manager are costly, so each sits behind a holder that makes it on
 * first use; the holders are passed on in their place. The client gets a thread of its own, and
 * the deleter of its shared pointer takes both down in order. The text service receives the same
 * client holder that is handed out separately, so both use one connection.
 */
#include "ai/AISystemServices.h"

#include "ai/AIRequestActivity.h"
#include "ai/AITextService.h"
#include "ai/ConnectivityProbe.h"
#include "ai/KeychainStorage.h"
#include "ai/codex/CodexAppServerClient.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QThread>

namespace qm {

namespace {

// The client runs on its own thread; it is deleted there (its timers and child live there),
// then the thread ends.
std::shared_ptr<CodexAppServerClient> startCodexClient(std::function<bool()> isIsolated, const QString& supportDirectory,
                                                       std::shared_ptr<ChildProcesses> processes) {
    CodexAppServerClient::Options options;
    options.processes = std::move(processes);
    options.root = CodexAppServerClient::defaultRoot(supportDirectory);
    options.isDisabled = std::move(isIsolated);
    options.loginHosts = CodexAppServerClient::defaultLoginHosts();
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("CodexClient"));
    auto* client = new CodexAppServerClient(std::move(options));
    // The client must have no parent to be moved, and the move has to happen here, on the thread
    // that created it.
    client->moveToThread(thread);
    thread->start();
    return std::shared_ptr<CodexAppServerClient>(client, [thread](CodexAppServerClient* c) {
        // Waits until the client's own thread has deleted it. The last reference must therefore be
        // released on another thread: released on the client's thread, this call would deadlock.
        QMetaObject::invokeMethod(
            c, [c] { delete c; }, Qt::BlockingQueuedConnection);
        thread->quit();
        // The thread must have finished before its object is deleted, since destroying a running
        // QThread aborts the program.
        thread->wait();
        delete thread;
    });
}

}  // namespace

CodexAppServerClient& LateCodexClient::client() {
    // Held while the client is made, so that two first callers at once get the same client and not
    // one each.
    std::lock_guard lock(m_mutex);
    if (!m_client) m_client = m_make();
    return *m_client;
}

Task<QString> LateCodexClient::rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                                       CancellationToken cancellation) {
    // Like the other forwarding calls except disconnect, this one creates the client and its
    // thread if they do not exist yet.
    return client().rewrite(std::move(text), std::move(instruction), std::move(configuration), std::move(cancellation));
}
Task<CodexLogin> LateCodexClient::beginLogin(QString executablePath) { return client().beginLogin(std::move(executablePath)); }
Task<void> LateCodexClient::waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation) {
    return client().waitForLogin(std::move(id), timeoutSeconds, std::move(cancellation));
}
Task<void> LateCodexClient::cancelLogin(QString id, std::exception_ptr failure) {
    return client().cancelLogin(std::move(id), std::move(failure));
}
Task<ChatGPTConnectionSnapshot> LateCodexClient::snapshot(QString executablePath) {
    return client().snapshot(std::move(executablePath));
}
Task<void> LateCodexClient::logout(QString executablePath) { return client().logout(std::move(executablePath)); }
Task<void> LateCodexClient::disconnect() {
    std::shared_ptr<CodexAppServerClient> made;
    {
        std::lock_guard lock(m_mutex);
        // Only the pointer is copied under the lock. Holding the mutex across the co_await could
        // block other callers and unlock it on a different thread; the copy also keeps the client
        // alive until the disconnect is done.
        made = m_client;
    }
    if (made) co_await made->disconnect();  // never made: nothing is connected
}

LateNetworkAccess::LateNetworkAccess() = default;
LateNetworkAccess::~LateNetworkAccess() = default;

QNetworkAccessManager& LateNetworkAccess::manager() {
    // The manager belongs to the thread that makes this first call, and there is no lock, so later
    // calls must come from that same thread.
    if (!m_manager) m_manager = std::make_unique<QNetworkAccessManager>();
    return *m_manager;
}

AISystemServices AISystemServices::make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock,
                                        const QString& supportDirectory, std::shared_ptr<ChildProcesses> processes) {
    AISystemServices out;
    out.chatGPT = std::make_shared<LateCodexClient>(
        [isIsolated, supportDirectory, processes = std::move(processes)]() mutable {
            // Moves the process registry out of the closure, which is why the closure is mutable
            // and good for one call; client() keeps the result and does not ask again.
            return startCodexClient(isIsolated, supportDirectory, std::move(processes));
        });
    out.network = std::make_shared<LateNetworkAccess>();
    // The closure shares ownership of the holder, so a session can still ask for the manager after
    // the returned struct is gone. Nothing is created until it does.
    const OpenAIService::Session::NetworkSource network = [late = out.network]() -> QNetworkAccessManager& {
        return late->manager();
    };
    AITextService::Services services;
    services.activity = &AIRequestActivity::shared();
    services.clock = std::move(clock);
    services.isIsolated = isIsolated;
    // The regular session is set up first and stays in place if the loopback value below is
    // refused.
    services.openAI.emplace(network, isIsolated, systemOfflineProbe());
    // A local Responses-style server for trying the road; only a loopback address is taken.
    if (const QString loopback = qEnvironmentVariable("QUILLMERE_OPENAI_LOOPBACK"); !loopback.isEmpty()) {
        if (const auto origin = OpenAIService::loopbackOrigin(loopback))
            services.openAI = OpenAIService::Session::forLoopbackOrigin(network, *origin, isIsolated,
                                                                        systemOfflineProbe());
        else
            qWarning("QUILLMERE_OPENAI_LOOPBACK is not an http address on 127.0.0.1 or localhost; ignored");
    }
    services.chatGPT = out.chatGPT;
    out.textService = std::make_shared<AITextService>(std::move(services));
    // The isolation check is moved only here, at its last use; moved any earlier, it would leave
    // the later services with an empty function.
    out.keychain = std::make_shared<KeychainStorage>(KeychainClient::system(), std::move(isIsolated));
    return out;
}

}  // namespace qm
