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
    client->moveToThread(thread);
    thread->start();
    return std::shared_ptr<CodexAppServerClient>(client, [thread](CodexAppServerClient* c) {
        QMetaObject::invokeMethod(c, [c] { delete c; }, Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
    });
}

}  // namespace

AISystemServices AISystemServices::make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock,
                                        const QString& supportDirectory, std::shared_ptr<ChildProcesses> processes) {
    AISystemServices out;
    out.chatGPT = startCodexClient(isIsolated, supportDirectory, std::move(processes));
    out.network = std::make_shared<QNetworkAccessManager>();
    AITextService::Services services;
    services.activity = &AIRequestActivity::shared();
    services.clock = std::move(clock);
    services.isIsolated = isIsolated;
    services.openAI.emplace(*out.network, isIsolated, systemOfflineProbe());
    // A local Responses-style server for trying the road; only a loopback address is taken.
    if (const QString loopback = qEnvironmentVariable("QUILLMERE_OPENAI_LOOPBACK"); !loopback.isEmpty()) {
        if (const auto origin = OpenAIService::loopbackOrigin(loopback))
            services.openAI = OpenAIService::Session::forLoopbackOrigin(*out.network, *origin, isIsolated,
                                                                        systemOfflineProbe());
        else
            qWarning("QUILLMERE_OPENAI_LOOPBACK is not an http address on 127.0.0.1 or localhost; ignored");
    }
    services.chatGPT = out.chatGPT;
    out.textService = std::make_shared<AITextService>(std::move(services));
    out.keychain = std::make_shared<KeychainStorage>(KeychainClient::system(), std::move(isIsolated));
    return out;
}

}  // namespace qm
