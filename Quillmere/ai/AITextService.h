#pragma once
// The one door of every AI rewrite. It refuses in an isolated run, registers the request
// with the running-request indicator for exactly as long as it runs, and hands it to the
// ChatGPT account (the process's one Codex client) or to the OpenAI API with the user's
// key. No retry and no time limit of its own: the back-ends have theirs, and their
// failures pass through unchanged.
#include "ai/AIRequestConfiguration.h"
#include "ai/OpenAIService.h"
#include "foundation/Async.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AIRequestActivity;
class ChatGPTRewriter;
class Clock;

class AITextService {
public:
    struct Services {
        AIRequestActivity* activity = nullptr;  // the shared indicator; main thread
        std::shared_ptr<const Clock> clock;     // its uptime times the indicator
        std::function<bool()> isIsolated;       // a preview run sends nothing
        std::optional<OpenAIService::Session> openAI;
        // The shared Codex client; none until it exists (ChatGPT requests then fail with
        // runtimeMissing).
        std::shared_ptr<ChatGPTRewriter> chatGPT;
    };
    explicit AITextService(Services services);

    // Runs on the main thread. Fails with AIConnectionFailure::isolated or
    // AIRequestCancelled before the indicator changes; with the API-key provider an absent
    // or empty key (not trimmed here) fails with OpenAIFailure::missingKey at once.
    Task<QString> rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                          std::optional<QString> apiKey, CancellationToken cancellation = {});

    const std::shared_ptr<ChatGPTRewriter>& chatGPT() const { return m_services.chatGPT; }
    // The API-key requests' session (the connection check sends through it too).
    const std::optional<OpenAIService::Session>& openAISession() const { return m_services.openAI; }

private:
    Services m_services;
};

}  // namespace qm
