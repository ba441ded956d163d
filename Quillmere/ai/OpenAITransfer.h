#pragma once
// Sends one prepared request and maps everything that can happen on the wire to the
// service's outcomes: the body of a 2xx answer, one OpenAIFailure, or AIRequestCancelled.
#include "foundation/Async.h"
#include <QByteArray>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace qm::OpenAITransfer {

// The status table: 401 authentication, 403 permission, 429 quota or rate limit from the
// body, 500-599 server, anything else outside 200-299 invalidRequest with the status.
// Throws for every status but 2xx.
void checkStatus(int status, const QByteArray& body);

// Cancellation is checked before sending, polled while waiting (it aborts the reply) and
// checked again when the answer is in. Qt ends a transfer time-out and an abort alike, so
// every abort of ours is flagged: an unflagged one is the time-out. A body beyond the
// decoder's cap is aborted too and read as a body that does not decode.
Task<QByteArray> perform(QNetworkAccessManager& network, QNetworkRequest request, QByteArray method, QByteArray body,
                         std::function<bool()> isOffline, CancellationToken cancellation);

}  // namespace qm::OpenAITransfer
