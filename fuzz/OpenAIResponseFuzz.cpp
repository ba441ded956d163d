// Feeds arbitrary bytes to the readers of OpenAI Responses API bodies: the rewrite answer,
// the rate-limit error and the model query. Every outcome must be a text, one of the
// service's failures or the cancellation; anything else (another exception, a crash) is a
// finding. A text that comes out is the cleaner's fixed point of surrounding space.
#include "ai/AIOutputCleaner.h"
#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIResponseDecoder.h"
#include "foundation/Text.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString text = OpenAIResponseDecoder::readRewriteAnswer(body);
        if (text.isEmpty() || text != text::trimmedUnicode(text)) std::abort();
    } catch (const OpenAIFailure&) {
    } catch (const AIRequestCancelled&) {
    }

    const OpenAIFailure limit = OpenAIResponseDecoder::rateLimitFailure(body);
    if (limit.kind() != OpenAIFailure::rateLimited && limit.kind() != OpenAIFailure::quotaExceeded) std::abort();

    try {
        if (OpenAIResponseDecoder::readModelID(body).isEmpty()) std::abort();
    } catch (const OpenAIFailure& failure) {
        if (failure.kind() != OpenAIFailure::malformed) std::abort();
    }

    // The cleaner takes any text a model may send.
    const QString cleaned = cleanAIOutput(QString::fromUtf8(body));
    if (cleaned != text::trimmedUnicode(cleaned)) std::abort();
    return 0;
}
