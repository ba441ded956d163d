#pragma once
// The AI request path of the running program: one network client on the main thread, the
// OpenAI session over the build's endpoint with the desktop's connectivity, the front end
// over the shared running-request indicator, and the API key in the desktop's secret store.
// Made once by the program's entry, on the main thread, after the application object.
#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace qm {

class AITextService;
class ChildProcesses;
class CodexAppServerClient;
class Clock;
class KeychainStorage;

struct AISystemServices {
    std::shared_ptr<QNetworkAccessManager> network;   // outlives every request the front end sends
    std::shared_ptr<AITextService> textService;
    std::shared_ptr<KeychainStorage> keychain;
    // The one Codex client of the process, on a thread of its own; also the front end's
    // ChatGPT back-end.
    std::shared_ptr<CodexAppServerClient> chatGPT;

    // isIsolated: the preview run, in which nothing is sent, read or stored (and the Codex
    // program never starts). supportDirectory: the run's data folder, which holds the
    // Codex program's private folder. processes: how the Codex program is started (none:
    // the desktop's own).
    static AISystemServices make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock,
                                 const QString& supportDirectory, std::shared_ptr<ChildProcesses> processes = nullptr);
};

}  // namespace qm
