// The account and model reads, the browser login and the logout.
#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/codex/CodexAccountReading.h"
#include "ai/codex/CodexAppServerClient.h"
#include "ai/codex/CodexClientThread.h"
#include "ai/codex/CodexGeneration.h"
#include "ai/codex/CodexJsonMembers.h"

#include <QSet>
#include <QTimer>

namespace qm {

namespace {

// Reads the account and model list and runs the browser login and logout as JSON-RPC requests. The
// public operations wrap their work in a coroutine and hand it to onClientThread, so the shared
// login state is touched on one thread. A login spans several calls: beginLogin stores its id in
// m_loginID, waitForLogin takes a result already recorded or parks a waiter, and cancelLoginHere
// ends it early. While m_loginID is set, isBusy makes new logins, logouts and rewrites fail with
// busy.
json::JsonValue params(std::initializer_list<std::pair<const char*, json::JsonValue>> members) {
    std::map<QString, json::JsonValue> out;
    for (const auto& [k, v] : members) out.emplace(QString::fromLatin1(k), v);
    return json::JsonValue::object(std::move(out));
}

json::JsonValue accountReadParams() { return params({{"refreshToken", json::JsonValue::boolean(false)}}); }

// The first page is asked for without a cursor member; later pages pass back the nextCursor of the
// previous answer.
json::JsonValue modelListParams(const std::optional<QString>& cursor) {
    json::JsonValue out =
        params({{"limit", json::JsonValue::integer(100)}, {"includeHidden", json::JsonValue::boolean(false)}});
    if (cursor) out.insert(QStringLiteral("cursor"), json::JsonValue::string(*cursor));
    return out;
}

json::JsonValue loginStartParams() {
    return params({{"type", json::JsonValue::string(QStringLiteral("chatgpt"))},
                   {"useHostedLoginSuccessPage", json::JsonValue::boolean(true)}});
}

json::JsonValue loginIdParams(const QString& id) { return params({{"loginId", json::JsonValue::string(id)}}); }

}  // namespace

// The cancellation flag counts separately because rewriteHere may drop m_generation while
// cancelGeneration still awaits the interrupt. Without it a new operation could start on a
// connection about to be shut down.
bool CodexAppServerClient::isBusy() const { return m_generation || m_loginID || m_cancellationInProgress; }

// An empty result means that nobody is signed in; rewriteHere turns it into signedOut, and
// snapshot then skips the models.
Task<std::optional<ChatGPTAccount>> CodexAppServerClient::readAccount() {
    json::JsonValue request = accountReadParams();
    const json::JsonValue result = co_await rpc(QString::fromUtf8("account/read"), std::move(request), m_options.limits.request);
    co_return readCodexAccount(result);
}

// Follows nextCursor until an answer has none, collecting the pages into one list. A failure on a
// later page discards the earlier ones, so callers never get a partial list.
Task<std::vector<AIModelCapability>> CodexAppServerClient::readModels() {
    std::vector<AIModelCapability> models;
    QSet<QString> cursors;
    json::JsonValue request = modelListParams(std::nullopt);
    for (;;) {
        const json::JsonValue result = co_await rpc(QString::fromUtf8("model/list"), request, m_options.limits.request);
        appendCodexModels(result, models);
        const std::optional<QString> cursor = codexString(result, "nextCursor");
        if (!cursor) co_return models;
        // A cursor seen before would make the loop fetch the same pages forever.
        if (cursors.contains(*cursor)) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
        cursors.insert(*cursor);
        // Bounds the loop even if each cursor is new: the first page and 20 cursors allow 21
        // requests, and a 21st distinct cursor throws.
        if (cursors.size() > 20) throw AIConnectionFailure(AIConnectionFailure::malformedResponse);
        request = modelListParams(cursor);
    }
}

Task<ChatGPTConnectionSnapshot> CodexAppServerClient::snapshot(QString executablePath) {
    auto op = [this, executablePath]() -> Task<ChatGPTConnectionSnapshot> {
        co_await connect(executablePath);
        ChatGPTConnectionSnapshot out;
        out.account = co_await readAccount();
        if (out.account) out.models = co_await readModels();
        co_return out;
    };
    co_return co_await onClientThread<ChatGPTConnectionSnapshot>(std::move(op));
}

Task<std::vector<AIModelCapability>> CodexAppServerClient::models(QString executablePath) {
    auto op = [this, executablePath]() -> Task<std::vector<AIModelCapability>> {
        co_await connect(executablePath);
        co_return co_await readModels();
    };
    co_return co_await onClientThread<std::vector<AIModelCapability>>(std::move(op));
}

// Hosts are compared whole, so a subdomain passes only if it is listed itself. FullyEncoded
// compares the ASCII form of an international name, so look-alike letters do not match. A URL
// carrying a user name or password is refused.
bool CodexAppServerClient::isOfficialLoginURL(const QUrl& url, const QStringList& hosts) {
    if (!url.isValid() || url.scheme() != QLatin1String("https")) return false;
    if (!hosts.contains(url.host(QUrl::FullyEncoded))) return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.userInfo() != QString()) return false;
    return url.port() == -1 || url.port() == 443;
}

Task<CodexLogin> CodexAppServerClient::beginLogin(QString executablePath) {
    auto op = [this, executablePath]() -> Task<CodexLogin> {
        if (isBusy()) throw AIConnectionFailure(AIConnectionFailure::busy);
        co_await connect(executablePath);
        json::JsonValue request = loginStartParams();
        const json::JsonValue result =
            co_await rpc(QString::fromUtf8("account/login/start"), std::move(request), m_options.limits.request);
        const std::optional<QString> loginId = codexString(result, "loginId");
        const std::optional<QString> address = codexString(result, "authUrl");
        // Strict parsing leaves a malformed address as an invalid URL, which isOfficialLoginURL
        // refuses, instead of repairing it.
        const QUrl url = address ? QUrl(*address, QUrl::StrictMode) : QUrl();
        if (codexString(result, "type") == QString::fromUtf8("chatgpt") && loginId && address &&
            isOfficialLoginURL(url, m_options.loginHosts)) {
            // Set only once the answer has passed every check, so a refused login does not leave
            // the client busy.
            m_loginID = *loginId;
            co_return CodexLogin{*loginId, url};
        }
        // The server already has this login open, so it is told to drop it. An error from that
        // request is swallowed, so the caller still gets unsafeLoginURL.
        if (loginId) {
            try {
                json::JsonValue cancel = loginIdParams(*loginId);
                co_await rpc(QString::fromUtf8("account/login/cancel"), std::move(cancel), m_options.limits.request);
            } catch (...) {
            }
        }
        throw AIConnectionFailure(AIConnectionFailure::unsafeLoginURL);
    };
    co_return co_await onClientThread<CodexLogin>(std::move(op));
}

Task<void> CodexAppServerClient::waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation) {
    auto op = [this, id, timeoutSeconds, cancellation]() -> Task<void> {
        if (cancellation.isCancelled()) throw AIRequestCancelled();
        if (m_loginID != id) throw AIConnectionFailure(AIConnectionFailure::loginFailed);
        CodexCompletion<void> done(this);
        // The browser may finish before anyone waits. The recorded result is used once and the
        // login id cleared, which also ends the busy state; the co_await below then finds the
        // completion already settled.
        if (auto recorded = m_loginResults.find(id); recorded != m_loginResults.end()) {
            const bool success = recorded->second;
            m_loginResults.erase(recorded);
            m_loginID.reset();
            if (success) done.resolve();
            else done.fail(codexFailure(AIConnectionFailure::loginFailed));
        } else {
            m_loginWaiter = done;
            // A negative time becomes 0, and the upper bound keeps the interval within a 32-bit
            // int of milliseconds: 120 seconds gives 120000.
            const double ms = std::max(0.0, timeoutSeconds) * 1000.0;
            m_loginDeadline = makeCodexTimer(std::chrono::milliseconds(static_cast<qint64>(std::min(ms, 2.0e9))), true);
            QObject::connect(m_loginDeadline.get(), &QTimer::timeout, this, [this, id] {
                cancelLoginHere(id, codexFailure(AIConnectionFailure::loginTimedOut));
            });
            m_loginDeadline->start();
        }
        // A cancelled caller cancels the login.
        QTimer poll;
        // The timer lives in this coroutine's frame, so polling ends with the wait. It is stopped
        // before cancelling so that the cancellation is started once.
        QObject::connect(&poll, &QTimer::timeout, this, [this, id, cancellation, &poll] {
            if (!cancellation.isCancelled()) return;
            poll.stop();
            cancelLoginHere(id, std::make_exception_ptr(AIRequestCancelled()));
        });
        poll.start(m_options.limits.cancellationPoll);
        co_await done;
    };
    co_await onClientThread<void>(std::move(op));
}

Task<void> CodexAppServerClient::cancelLogin(QString id, std::exception_ptr failure) {
    auto op = [this, id, failure]() -> Task<void> { co_await cancelLoginHere(id, failure); };
    co_await onClientThread<void>(std::move(op));
}

// Does nothing unless id is the current login, so a deadline, a poll and an explicit cancel may
// all arrive and only the first acts. Local state is cleared before the request is awaited.
Task<void> CodexAppServerClient::cancelLoginHere(QString id, std::exception_ptr failure) {
    if (m_loginID != id) co_return;
    m_loginID.reset();
    m_loginResults.erase(id);
    m_loginDeadline.reset();
    // Moving from an optional leaves it engaged, hence the reset. The waiter fails before the
    // server is asked, so its caller does not depend on the server's answer.
    std::optional<CodexCompletion<void>> waiter = std::move(m_loginWaiter);
    m_loginWaiter.reset();
    if (waiter) waiter->fail(failure);
    try {
        json::JsonValue cancel = loginIdParams(id);
        co_await rpc(QString::fromUtf8("account/login/cancel"), std::move(cancel), m_options.limits.loginCancel);
    } catch (...) {
    }
}

// Refused during a login, a rewrite or a cancellation, since it would pull the account from under
// them.
Task<void> CodexAppServerClient::logout(QString executablePath) {
    auto op = [this, executablePath]() -> Task<void> {
        if (isBusy()) throw AIConnectionFailure(AIConnectionFailure::busy);
        co_await connect(executablePath);
        co_await rpc(QString::fromUtf8("account/logout"), json::JsonValue::object(), m_options.limits.request);
    };
    co_await onClientThread<void>(std::move(op));
}

}  // namespace qm
