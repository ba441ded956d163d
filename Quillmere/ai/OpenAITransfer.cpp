#include "ai/OpenAITransfer.h"

#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIFailure.h"
#include "ai/OpenAIResponseDecoder.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace qm::OpenAITransfer {

namespace {

// How often a waiting transfer looks at its caller's cancellation.
constexpr std::chrono::milliseconds kCancellationPoll{50};

// A reply still running when its owner goes away is stopped quietly first.
struct ReplyRelease {
    void operator()(QNetworkReply* reply) const {
        reply->disconnect();
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
};

struct Aborts {
    bool cancelled = false;
    bool oversized = false;
};

}  // namespace

void checkStatus(int status, const QByteArray& body) {
    if (status >= 200 && status <= 299) return;
    if (status == 401) throw OpenAIFailure(OpenAIFailure::authentication);
    if (status == 403) throw OpenAIFailure(OpenAIFailure::permission);
    if (status == 429) throw OpenAIResponseDecoder::rateLimitFailure(body);
    if (status >= 500 && status <= 599) throw OpenAIFailure(OpenAIFailure::server);
    throw OpenAIFailure::invalidRequestWith(status);
}

Task<QByteArray> perform(QNetworkAccessManager& network, QNetworkRequest request, QByteArray method, QByteArray body,
                         std::function<bool()> isOffline, CancellationToken cancellation) {
    if (cancellation.isCancelled()) throw AIRequestCancelled();

    std::unique_ptr<QNetworkReply, ReplyRelease> reply(
        method == "POST" ? network.post(request, body) : network.sendCustomRequest(request, method));
    Aborts aborts;
    QNetworkReply* raw = reply.get();
    QTimer poll;
    poll.setInterval(kCancellationPoll);
    QObject::connect(&poll, &QTimer::timeout, raw, [raw, &aborts, cancellation] {
        if (!cancellation.isCancelled() || aborts.cancelled) return;
        aborts.cancelled = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, &aborts](qint64 received, qint64 total) {
        if (aborts.oversized) return;
        if (received > OpenAIResponseDecoder::maxBodyBytes || total > OpenAIResponseDecoder::maxBodyBytes) {
            aborts.oversized = true;
            raw->abort();
        }
    });
    poll.start();
    if (!raw->isFinished()) co_await raw;
    poll.stop();

    // A task cancelled meanwhile drops whatever arrived.
    if (aborts.cancelled || cancellation.isCancelled()) throw AIRequestCancelled();

    const QNetworkReply::NetworkError error = raw->error();
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;

    if (aborts.oversized) {
        // What arrived so far is not a whole body: it reads as one that does not decode.
        checkStatus(status ? status : 200, {});
        throw OpenAIFailure(OpenAIFailure::malformed);
    }
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw OpenAIFailure(OpenAIFailure::timeout);
    // Connection and proxy failures (Qt's codes below 200) break the load whatever arrived
    // before; a refused redirect keeps the redirect's status.
    const bool redirectRefused =
        error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const bool loadFailed = error != QNetworkReply::NoError && !redirectRefused &&
                            (int(error) < 200 || !statusAttribute.isValid());
    if (loadFailed) {
        if (isOffline && isOffline()) throw OpenAIFailure(OpenAIFailure::offline);
        throw OpenAIFailure(OpenAIFailure::network);
    }
    if (!statusAttribute.isValid()) throw OpenAIFailure(OpenAIFailure::invalidHTTP);
    const QByteArray answer = raw->readAll();
    checkStatus(status, answer);
    co_return answer;
}

}  // namespace qm::OpenAITransfer
