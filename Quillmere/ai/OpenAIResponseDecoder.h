#pragma once
// Strict readers of the OpenAI Responses API bodies. The bodies come from the network:
// every reader checks the size, the JSON and each member's type, and fails with the
// service's own failure rather than guessing.
#include "ai/OpenAIFailure.h"
#include <QByteArray>
#include <QString>

namespace qm::OpenAIResponseDecoder {

// Largest body read from the server; a bigger one counts as a body that does not decode.
inline constexpr qint64 maxBodyBytes = 8 * 1024 * 1024;

// The cleaned text of a successful rewrite answer. Throws OpenAIFailure (malformed,
// generationFailed, incomplete, refusal, empty) or AIRequestCancelled when the response
// says it was cancelled.
QString readRewriteAnswer(const QByteArray& body);

// The failure of an HTTP 429 answer: quotaExceeded when the error's code is
// "insufficient_quota", otherwise (no code, another code, undecodable body) rateLimited.
OpenAIFailure rateLimitFailure(const QByteArray& body);

// The model id of a model query; throws OpenAIFailure::malformed when absent or empty.
QString readModelID(const QByteArray& body);

}  // namespace qm::OpenAIResponseDecoder
