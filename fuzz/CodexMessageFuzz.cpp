// Feeds arbitrary bytes, as the Codex app server's output, through the client's readers:
// the line buffer (in chunks of a size the first byte picks), the message reader, and the
// account and model-list readings of any response result. Every outcome must be a line, a
// decoding error or one of the connection's failures; a model list keeps its rules.
#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexAccountReading.h"
#include "ai/codex/CodexIncomingMessage.h"

#include <QByteArray>
#include <QSet>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qsizetype chunk = 1 + data[0];
    const QByteArray output(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    CodexLineBuffer buffer;
    QByteArray rebuilt;
    std::vector<AIModelCapability> models;
    for (qsizetype at = 0; at < output.size(); at += chunk) {
        if (!buffer.append(output.mid(at, chunk))) std::abort();  // far below the limit here
        while (std::optional<QByteArray> line = buffer.nextLine()) {
            if (line->contains('\n')) std::abort();
            rebuilt += *line + '\n';
            if (line->isEmpty()) continue;
            try {
                const CodexIncomingMessage message = CodexIncomingMessage::read(*line);
                if (message.kind == CodexIncomingMessage::notification &&
                    message.params.type() != json::JsonType::Object)
                    std::abort();
                if (message.kind != CodexIncomingMessage::response || !message.result) continue;
                if (message.result->type() != json::JsonType::Object) std::abort();
                try {
                    (void)readCodexAccount(*message.result);
                } catch (const AIConnectionFailure& f) {
                    if (f.kind() != AIConnectionFailure::signedOut) std::abort();
                }
                try {
                    appendCodexModels(*message.result, models);
                } catch (const AIConnectionFailure& f) {
                    if (f.kind() != AIConnectionFailure::malformedResponse) std::abort();
                }
            } catch (const json::JsonDecodeError&) {
            }
        }
        buffer.compact();
    }
    if (!output.startsWith(rebuilt) || buffer.size() != output.size() - rebuilt.size()) std::abort();
    QSet<QString> ids;
    for (const AIModelCapability& m : models) {
        if (ids.contains(m.id) || m.reasoningEfforts.isEmpty() || !m.reasoningEfforts.contains(m.defaultReasoningEffort) ||
            m.reasoningEfforts.contains(QString()))
            std::abort();
        ids.insert(m.id);
    }
    return 0;
}
