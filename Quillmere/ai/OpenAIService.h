#pragma once
// The client of the OpenAI Responses API for the API-key provider: one rewrite, the
// connection test, and the shared answer cleaner. Stateless: every call builds its own
// request from the session it is given. Nothing is retried; every outcome other than an
// answer is one OpenAIFailure, or AIRequestCancelled when the caller cancelled.
//
// The key travels only in the Authorization header of requests to the build's endpoint
// (an https address): redirects are followed only within the same origin, and the key is
// never logged.
#include "ai/AIOutputCleaner.h"
#include "ai/OpenAIFailure.h"
#include "foundation/Async.h"
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace qm {

class OpenAIService {
public:
    using Failure = OpenAIFailure;

    // How requests reach the server; copied into each call.
    class Session {
    public:
        // Gives the client a request is sent through; asked only once a request has passed
        // its checks and goes out, so a holder may make the client then.
        using NetworkSource = std::function<QNetworkAccessManager&()>;

        // The build's endpoint. network lives on the thread that awaits the calls.
        Session(QNetworkAccessManager& network, std::function<bool()> isIsolated,
                std::function<bool()> isOffline = {});
        Session(NetworkSource network, std::function<bool()> isIsolated, std::function<bool()> isOffline = {});
        // Tests only: plain http to 127.0.0.1 on the given port, nothing else can be reached.
        static Session forLoopbackTesting(QNetworkAccessManager& network, quint16 port,
                                          std::function<bool()> isIsolated = {}, std::function<bool()> isOffline = {});
        // A local server named at run time (QUILLMERE_OPENAI_LOOPBACK): origin is one that
        // loopbackOrigin gave.
        static Session forLoopbackOrigin(NetworkSource network, QString origin, std::function<bool()> isIsolated = {},
                                         std::function<bool()> isOffline = {});

        NetworkSource network;
        std::function<bool()> isIsolated;  // a preview run sends nothing
        std::function<bool()> isOffline;   // asked after a failed load; absent: never offline
        // Idle limits: a transfer that moves no bytes for this long ends with `timeout`.
        std::chrono::milliseconds rewriteTimeout{90'000};
        std::chrono::milliseconds modelCheckTimeout{20'000};

        const QString& endpoint() const { return m_endpoint; }

    private:
        QString m_endpoint;  // scheme and host, no trailing slash
    };

    // Sends text with instruction to model and answers the cleaned text.
    static Task<QString> rewrite(QString text, QString instruction, QString model, QString apiKey, Session session,
                                 std::optional<QString> reasoningEffort, CancellationToken cancellation = {});
    // Checks that the key reaches the model; answers the id the server reports.
    static Task<QString> testConnection(QString model, QString apiKey, Session session,
                                        CancellationToken cancellation = {});
    static QString cleanOutput(const QString& text) { return cleanAIOutput(text); }

    // The model id as one path segment: every byte of its UTF-8 form except ASCII letters,
    // digits and "-_:." percent-encoded. None for "." and ".." (they would change the path)
    // and for text that is not valid Unicode.
    static std::optional<QString> modelPathSegment(const QString& model);

    // "http://127.0.0.1:PORT" or "http://localhost:PORT" (a trailing "/" allowed) as an
    // origin without the slash; none for any other address, so the key can only ever go to
    // this machine's loopback or the build's https endpoint.
    static std::optional<QString> loopbackOrigin(const QString& address);
};

}  // namespace qm
