#pragma once
// The AI request path of the running program: one network client on the main thread (made
// by the first request), the OpenAI session over the build's endpoint with the desktop's
// connectivity, the front end over the shared running-request indicator, and the API key
// in the desktop's secret store.
// Made once by the program's entry, on the main thread, after the application object.
#include "ai/ChatGPTConnection.h"
#include "ai/ChatGPTRewriter.h"
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QNetworkAccessManager;

namespace qm {

class AITextService;
class ChildProcesses;
class CodexAppServerClient;
class Clock;
class KeychainStorage;

// The process's one Codex client, made with its thread on the first request: most runs
// never use it, and none needs it before the window shows.
class LateCodexClient final : public ChatGPTRewriter, public ChatGPTConnection {
public:
    explicit LateCodexClient(std::function<std::shared_ptr<CodexAppServerClient>()> make) : m_make(std::move(make)) {}
    // Makes the client on the first call; callable from any thread.
    CodexAppServerClient& client();

    Task<QString> rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                          CancellationToken cancellation) override;
    Task<CodexLogin> beginLogin(QString executablePath) override;
    Task<void> waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation = {}) override;
    Task<void> cancelLogin(QString id, std::exception_ptr failure) override;
    Task<ChatGPTConnectionSnapshot> snapshot(QString executablePath) override;
    Task<void> logout(QString executablePath) override;
    Task<void> disconnect() override;

private:
    std::function<std::shared_ptr<CodexAppServerClient>()> m_make;
    std::mutex m_mutex;
    std::shared_ptr<CodexAppServerClient> m_client;
};

// The process's one network client, made by the first request that goes out: making one
// loads QtNetwork's backends, which nothing needs before the window shows and most runs
// never need. Every session holds the holder, so the client outlives every request.
class LateNetworkAccess {
public:
    LateNetworkAccess();
    ~LateNetworkAccess();
    LateNetworkAccess(const LateNetworkAccess&) = delete;
    LateNetworkAccess& operator=(const LateNetworkAccess&) = delete;
    // Makes the client on the first call; main thread (the requests' thread).
    QNetworkAccessManager& manager();
    bool isMade() const { return m_manager != nullptr; }

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

struct AISystemServices {
    std::shared_ptr<LateNetworkAccess> network;  // outlives every request the front end sends
    std::shared_ptr<AITextService> textService;
    std::shared_ptr<KeychainStorage> keychain;
    // The one Codex client of the process, on a thread of its own; also the front end's
    // ChatGPT back-end.
    std::shared_ptr<LateCodexClient> chatGPT;

    // isIsolated: the preview run, in which nothing is sent, read or stored (and the Codex
    // program never starts). supportDirectory: the run's data folder, which holds the
    // Codex program's private folder. processes: how the Codex program is started (none:
    // the desktop's own).
    static AISystemServices make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock,
                                 const QString& supportDirectory, std::shared_ptr<ChildProcesses> processes = nullptr);
};

}  // namespace qm
