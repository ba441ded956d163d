#include "ai/OpenAIService.h"

#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIResponseDecoder.h"
#include "ai/OpenAITransfer.h"
#include "foundation/Json.h"
#include "foundation/Text.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#ifndef QM_OPENAI_ENDPOINT
#error "QM_OPENAI_ENDPOINT must name the API's https base address"
#endif

namespace qm {

OpenAIService::Session::Session(NetworkSource net, std::function<bool()> isolated, std::function<bool()> offline)
    : network(std::move(net)), isIsolated(std::move(isolated)), isOffline(std::move(offline)),
      m_endpoint(QStringLiteral(QM_OPENAI_ENDPOINT)) {}

OpenAIService::Session::Session(QNetworkAccessManager& net, std::function<bool()> isolated,
                                std::function<bool()> offline)
    : Session([&net]() -> QNetworkAccessManager& { return net; }, std::move(isolated), std::move(offline)) {}

OpenAIService::Session OpenAIService::Session::forLoopbackTesting(QNetworkAccessManager& net, quint16 port,
                                                                  std::function<bool()> isolated,
                                                                  std::function<bool()> offline) {
    return forLoopbackOrigin([&net]() -> QNetworkAccessManager& { return net; },
                             QStringLiteral("http://127.0.0.1:") + QString::number(port), std::move(isolated),
                             std::move(offline));
}

OpenAIService::Session OpenAIService::Session::forLoopbackOrigin(NetworkSource net, QString origin,
                                                                 std::function<bool()> isolated,
                                                                 std::function<bool()> offline) {
    Session s(std::move(net), std::move(isolated), std::move(offline));
    s.m_endpoint = std::move(origin);
    return s;
}

std::optional<QString> OpenAIService::loopbackOrigin(const QString& address) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("http://(127\\.0\\.0\\.1|localhost):([1-9][0-9]{0,4})/?")));
    const QRegularExpressionMatch m = form.match(address);
    if (!m.hasMatch() || m.captured(2).toInt() > 65535) return std::nullopt;
    return QStringLiteral("http://") + m.captured(1) + u':' + m.captured(2);
}

namespace {

// The request every call starts from: checks in the order callers rely on (isolation,
// cancellation, key, address), then the bearer key, no cache, same-origin redirects only.
QNetworkRequest authorizedRequest(const OpenAIService::Session& session, const QString& path, const QString& apiKey,
                                  std::chrono::milliseconds timeout, const CancellationToken& cancellation) {
    if (session.isIsolated && session.isIsolated()) throw OpenAIFailure(OpenAIFailure::previewDisabled);
    if (cancellation.isCancelled()) throw AIRequestCancelled();
    const QString key = text::trimmedUnicode(apiKey);
    if (key.isEmpty() || key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        throw OpenAIFailure(OpenAIFailure::missingKey);
    const QUrl url(session.endpoint() + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) throw OpenAIFailure(OpenAIFailure::invalidModel);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(int(timeout.count()));
    request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    return request;
}

QByteArray requestBody(const QString& text, const QString& instruction, const QString& model,
                       const std::optional<QString>& effort) {
    using json::JsonValue;
    std::map<QString, JsonValue> members{
        {QStringLiteral("model"), JsonValue::string(model)},
        {QStringLiteral("instructions"), JsonValue::string(instruction)},
        {QStringLiteral("input"), JsonValue::string(text)},
        {QStringLiteral("store"), JsonValue::boolean(false)},
    };
    if (effort)
        members.emplace(QStringLiteral("reasoning"),
                        JsonValue::object({{QStringLiteral("effort"), JsonValue::string(*effort)}}));
    return json::write(JsonValue::object(std::move(members)));
}

}  // namespace

std::optional<QString> OpenAIService::modelPathSegment(const QString& model) {
    if (model == QLatin1String(".") || model == QLatin1String("..")) return std::nullopt;
    // A lone surrogate has no UTF-8 form: refuse rather than send a replacement character.
    for (qsizetype i = 0; i < model.size(); ++i) {
        const QChar c = model[i];
        if (c.isHighSurrogate() && i + 1 < model.size() && model[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) return std::nullopt;
    }
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : model.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                          b == '_' || b == ':' || b == '.';
        if (keep) {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

Task<QString> OpenAIService::rewrite(QString text, QString instruction, QString model, QString apiKey,
                                     Session session, std::optional<QString> reasoningEffort,
                                     CancellationToken cancellation) {
    QNetworkRequest request =
        authorizedRequest(session, QStringLiteral("/v1/responses"), apiKey, session.rewriteTimeout, cancellation);
    if (text::trimmedUnicode(model).isEmpty()) throw OpenAIFailure(OpenAIFailure::invalidModel);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    std::optional<QString> effort;
    if (reasoningEffort) {
        const QString trimmed = text::trimmedUnicode(*reasoningEffort);
        if (!trimmed.isEmpty()) effort = trimmed;
    }
    const QByteArray body = requestBody(text, instruction, model, effort);

    const QByteArray answer = co_await OpenAITransfer::perform(session.network(), std::move(request),
                                                               QByteArrayLiteral("POST"), body, session.isOffline,
                                                               cancellation);
    QString result = OpenAIResponseDecoder::readRewriteAnswer(answer);
    if (cancellation.isCancelled()) throw AIRequestCancelled();
    co_return result;
}

Task<QString> OpenAIService::testConnection(QString model, QString apiKey, Session session,
                                            CancellationToken cancellation) {
    if (model.isEmpty()) throw OpenAIFailure(OpenAIFailure::invalidModel);
    const std::optional<QString> segment = modelPathSegment(model);
    if (!segment) throw OpenAIFailure(OpenAIFailure::invalidModel);
    QNetworkRequest request = authorizedRequest(session, QStringLiteral("/v1/models/") + *segment, apiKey,
                                                session.modelCheckTimeout, cancellation);
    const QByteArray answer = co_await OpenAITransfer::perform(session.network(), std::move(request),
                                                               QByteArrayLiteral("GET"), {}, session.isOffline,
                                                               cancellation);
    co_return OpenAIResponseDecoder::readModelID(answer);
}

}  // namespace qm
