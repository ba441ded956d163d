/*
 * Sends one rewrite request down one of two routes, chosen by the configuration's provider.
 * Requests stopped by isolation or an earlier cancellation leave before the activity span exists.
 * Later failures, a missing key included, unwind through it.
 */
#include "ai/AITextService.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestActivity.h"
#include "ai/AIRequestActivitySpan.h"
#include "ai/AIRequestCancelled.h"
#include "ai/ChatGPTRewriter.h"
#include "platform/Clock.h"

namespace qm {

// Fills in the shared indicator and the system clock when the caller gives none, because rewrite
// dereferences both unchecked. The indicator is a plain pointer, so one passed in must outlive
// this service.
AITextService::AITextService(Services services) : m_services(std::move(services)) {
    if (!m_services.activity) m_services.activity = &AIRequestActivity::shared();
    if (!m_services.clock) m_services.clock = std::shared_ptr<const Clock>(makeSystemClock());
}

Task<QString> AITextService::rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                                     std::optional<QString> apiKey, CancellationToken cancellation) {
    if (m_services.isIsolated && m_services.isIsolated()) throw AIConnectionFailure(AIConnectionFailure::isolated);
    if (cancellation.isCancelled()) throw AIRequestCancelled();

    // Lives in the coroutine's frame, so it stays open across the awaits below and closes on a
    // result or an exception alike.
    const AIRequestActivitySpan span(*m_services.activity, *m_services.clock);
    if (configuration.provider == AIProvider::chatGPT) {
        if (!m_services.chatGPT) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);
        co_return co_await m_services.chatGPT->rewrite(std::move(text), std::move(instruction),
                                                       std::move(configuration), cancellation);
    }
    // Checked only on this route: a ChatGPT request goes through with no key at all.
    if (!apiKey || apiKey->isEmpty()) throw OpenAIFailure(OpenAIFailure::missingKey);
    if (!m_services.openAI) throw OpenAIFailure(OpenAIFailure::network);
    co_return co_await OpenAIService::rewrite(std::move(text), std::move(instruction), configuration.model, *apiKey,
                                              *m_services.openAI, configuration.reasoningEffort, cancellation);
}

}  // namespace qm
