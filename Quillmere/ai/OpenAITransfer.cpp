#include "ai/OpenAITransfer.h"

#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIFailure.h"
#include "ai/OpenAIResponseDecoder.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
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

namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

}  // namespace

Task<QByteArray> perform(QNetworkAccessManager& network, QNetworkRequest request, QByteArray method, QByteArray body,
                         std::function<bool()> isOffline, CancellationToken cancellation) {
    // Redirects are followed here rather than by Qt: Qt's own following, under load, now and
    // then ends a fully answered redirected request with an unknown error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QUrl origin = request.url();
    for (int hops = 0;; ++hops) {
        if (cancellation.isCancelled()) throw AIRequestCancelled();

        std::unique_ptr<QNetworkReply, ReplyRelease> reply(
            method == "POST" ? network.post(request, body)
            : body.isEmpty() ? network.sendCustomRequest(request, method)
                             : network.sendCustomRequest(request, method, body));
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
        // Connection and proxy failures (Qt's codes below 200) break the load whatever
        // arrived before.
        const bool loadFailed = error != QNetworkReply::NoError && (int(error) < 200 || !statusAttribute.isValid());
        if (loadFailed) {
            if (isOffline && isOffline()) throw OpenAIFailure(OpenAIFailure::offline);
            throw OpenAIFailure(OpenAIFailure::network);
        }
        if (!statusAttribute.isValid()) throw OpenAIFailure(OpenAIFailure::invalidHTTP);

        if (isRedirect(status)) {
            // Only within the origin the key was meant for, and not forever; a refused
            // redirect keeps its status.
            const QByteArray location = raw->rawHeader("Location");
            const QUrl target = request.url().resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
            if (location.isEmpty() || !target.isValid() || !sameOrigin(origin, target) ||
                hops >= request.maximumRedirectsAllowed())
                checkStatus(status, {});
            request.setUrl(target);
            // As browsers do: 301, 302 and 303 go on as a GET without the body.
            if (status != 307 && status != 308 && method != "HEAD") {
                method = "GET";
                body.clear();
            }
            continue;
        }
        const QByteArray answer = raw->readAll();
        checkStatus(status, answer);
        co_return answer;
    }
}

}  // namespace qm::OpenAITransfer
