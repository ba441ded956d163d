#pragma once
// The AI request path of the running program: one network client on the main thread, the
// OpenAI session over the build's endpoint with the desktop's connectivity, the front end
// over the shared running-request indicator, and the API key in the desktop's secret store.
// Made once by the program's entry, on the main thread, after the application object.
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace qm {

class AITextService;
class Clock;
class KeychainStorage;

struct AISystemServices {
    std::shared_ptr<QNetworkAccessManager> network;   // outlives every request the front end sends
    std::shared_ptr<AITextService> textService;
    std::shared_ptr<KeychainStorage> keychain;

    // isIsolated: the preview run, in which nothing is sent, read or stored.
    static AISystemServices make(std::function<bool()> isIsolated, std::shared_ptr<const Clock> clock);
};

}  // namespace qm
