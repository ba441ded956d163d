#include "ai/AITextService.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestActivity.h"
#include "ai/AIRequestCancelled.h"
#include "ai/ChatGPTRewriter.h"
#include "platform/Clock.h"

namespace qm {

namespace {

// One registration with the indicator, ended exactly once however the request ends:
// with an answer, a failure, a cancellation or the task being dropped.
class ActivitySpan {
public:
    ActivitySpan(AIRequestActivity& activity, const Clock& clock)
        : m_activity(activity), m_clock(clock), m_id(activity.begin(clock.uptime())) {}
    ~ActivitySpan() { m_activity.end(m_id, m_clock.uptime()); }
    ActivitySpan(const ActivitySpan&) = delete;
    ActivitySpan& operator=(const ActivitySpan&) = delete;

private:
    AIRequestActivity& m_activity;
    const Clock& m_clock;
    QUuid m_id;
};

}  // namespace

AITextService::AITextService(Services services) : m_services(std::move(services)) {
    if (!m_services.activity) m_services.activity = &AIRequestActivity::shared();
    if (!m_services.clock) m_services.clock = std::shared_ptr<const Clock>(makeSystemClock());
}

Task<QString> AITextService::rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                                     std::optional<QString> apiKey, CancellationToken cancellation) {
    if (m_services.isIsolated && m_services.isIsolated()) throw AIConnectionFailure(AIConnectionFailure::isolated);
    if (cancellation.isCancelled()) throw AIRequestCancelled();

    const ActivitySpan span(*m_services.activity, *m_services.clock);
    if (configuration.provider == AIProvider::chatGPT) {
        if (!m_services.chatGPT) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);
        co_return co_await m_services.chatGPT->rewrite(std::move(text), std::move(instruction),
                                                       std::move(configuration), cancellation);
    }
    if (!apiKey || apiKey->isEmpty()) throw OpenAIFailure(OpenAIFailure::missingKey);
    if (!m_services.openAI) throw OpenAIFailure(OpenAIFailure::network);
    co_return co_await OpenAIService::rewrite(std::move(text), std::move(instruction), configuration.model, *apiKey,
                                              *m_services.openAI, configuration.reasoningEffort, cancellation);
}

}  // namespace qm
