/*
 * Runs OpenAI service calls against a local HTTP server and turns whatever they return or throw
 * into a plain value that a test can compare. The world owns the network manager, the server and
 * two switches. Each call builds a session over them and hands the service's task to Outcome::of,
 * which waits for its end. The session's closures read the switches through the world's this
 * pointer, so a test may flip them between calls, but a session must not outlive its world.
 */
#pragma once
// One network client and one loopback server for the OpenAI service tests, and the
// outcome of a call written as the test expects it.
#include "LoopbackHttpServer.h"
#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIService.h"
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>
#include <optional>

namespace qm::test {

struct Outcome {
    std::optional<QString> text;
    std::optional<OpenAIFailure> failure;
    std::optional<AIConnectionFailure> connectionFailure;
    bool cancelled = false;
    std::optional<QString> otherError;

    static Outcome of(Task<QString> task) {
        Outcome o;
        try {
            o.text = waitFor(std::move(task));
        } catch (const OpenAIFailure& f) {
            o.failure = f;
        } catch (const AIConnectionFailure& f) {
            o.connectionFailure = f;
        } catch (const AIRequestCancelled&) {
            o.cancelled = true;
        } catch (const std::exception& e) {
            // This handler stays last so that it cannot take an exception that has its own member
            // above.
            o.otherError = QString::fromUtf8(e.what());
        }
        return o;
    }
    // "text:…", "failure:<its Korean text>", "connection:<its Korean text>" or "cancelled":
    // one comparable line per outcome.
    QString describe() const {
        // of() fills exactly one member, so the order of these tests does not change its result.
        // An untouched Outcome reads "other:".
        if (text) return QStringLiteral("text:") + *text;
        if (failure) return QStringLiteral("failure:") + failure->errorDescription();
        if (connectionFailure) return QStringLiteral("connection:") + connectionFailure->errorDescription();
        if (cancelled) return QStringLiteral("cancelled");
        return QStringLiteral("other:") + otherError.value_or(QString());
    }
};

inline QString failureLine(OpenAIFailure f) { return QStringLiteral("failure:") + f.errorDescription(); }

class OpenAIWorld {
public:
    explicit OpenAIWorld(LoopbackHttpServer::Handler handler = {}) : server(std::move(handler)) {
        // Keeps a system or application proxy from taking the loopback requests.
        network.setProxy(QNetworkProxy::NoProxy);
    }
    OpenAIService::Session session() {
        return OpenAIService::Session::forLoopbackTesting(
            network, server.port(), [this] { return isolated; },
            [this] { return offline; });
    }
    Outcome rewrite(const QString& model = QStringLiteral("gpt-5.4-mini"), const QString& key = QStringLiteral("sk-test"),
                    std::optional<QString> effort = std::nullopt, CancellationToken token = {},
                    std::optional<OpenAIService::Session> withSession = std::nullopt) {
        // The session() argument is evaluated even when withSession holds a session, which then
        // wins.
        return Outcome::of(OpenAIService::rewrite(QStringLiteral("본문"), QStringLiteral("지시"), model, key,
                                                  withSession.value_or(session()), std::move(effort), token));
    }
    Outcome testConnection(const QString& model, const QString& key = QStringLiteral("sk-test")) {
        return Outcome::of(OpenAIService::testConnection(model, key, session()));
    }

    QNetworkAccessManager network;
    LoopbackHttpServer server;
    bool isolated = false;
    bool offline = false;
};

}  // namespace qm::test
