#pragma once
// The AI connection commands of the settings window, one object held by the model: the
// provider, the ChatGPT account's login and logout, the Codex program, whether an API key is
// stored, taking over a connection's account and models, and the connection check. The first
// four and the check do nothing while aiConnectionCommandsBlocked(); every outcome is shown in
// the model's aiConnectionMessage. All run on the main thread and never throw. At most one
// connection operation at a time, and none beside a host or AI operation: isBusy,
// isConnectingChatGPT or isTestingAIConnection.
#include "ai/AIProvider.h"
#include "ai/ChatGPTConnectionSnapshot.h"
#include "foundation/Async.h"

namespace qm {

class AppModel;

class AIConnectionActions {
public:
    explicit AIConnectionActions(AppModel& model) : m_model(model) {}

    bool aiConnectionCommandsBlocked() const;
    void selectAIProvider(AIProvider provider);
    // Starts the browser login; the model's chatGPTLoginTask cancels it.
    void connectChatGPTAccount();
    Task<void> disconnectChatGPTAccount();
    void chooseChatGPTExecutable();
    // Whether an API key is stored, asked off the main thread; a cancelled caller's answer is dropped.
    Task<void> refreshAIKeyPresence(CancellationToken cancellation = {});
    // Takes over a connection's account and models and repairs the ChatGPT model choice.
    void applyChatGPTSnapshot(const ChatGPTConnectionSnapshot& snapshot);
    // Checks that the selected provider answers; the outcome in aiConnectionMessage and status.
    Task<void> testAIConnection();

private:
    AppModel& m_model;
};

}  // namespace qm
