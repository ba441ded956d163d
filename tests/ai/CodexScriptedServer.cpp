/*
 * Plays the server's side of the connection without a process. The factory gives the client a
 * ScriptedTransport for each start; a line the client sends is parsed, recorded and, if a handler
 * has an answer, replied to within the same send() call. Tests can also push output or an exit
 * through the callbacks the client handed to start(), which the server keeps for each child.
 * Lines, children and counters are shared by all transports of one server and are not reset on a
 * restart.
 */
#include "CodexScriptedServer.h"

#include <stdexcept>

namespace qm::testing {

namespace {

class ScriptedTransport : public CodexRPCTransport {
public:
    ScriptedTransport(std::shared_ptr<ScriptedCodexServer> server, int session)
        : m_server(std::move(server)), m_session(session) {}
    void start(std::function<void(QByteArray)> onData, std::function<void()> onExit) override {
        if (m_server->failStart) throw AIConnectionFailure(AIConnectionFailure::startupFailed);
        auto child = std::make_shared<ScriptedCodexServer::Child>();
        child->onData = std::move(onData);
        child->onExit = std::move(onExit);
        m_server->children.push_back(child);
        m_child = child;
    }
    void send(const QByteArray& bytes) override {
        // Writing without a running child fails the way a closed pipe would; failSend brings about
        // the same while the child is alive.
        if (m_server->failSend || !m_child || m_child->stopped) throw std::runtime_error("broken pipe");
        // A different exception type, because bad framing is a mistake in the client and not a
        // condition it should handle: the line feed ends the message and may not occur inside it.
        if (!bytes.endsWith('\n') || bytes.count('\n') != 1) throw std::logic_error("one framed message per send");
        const QByteArray line = bytes.chopped(1);
        ScriptedCodexServer::Line entry{m_session, line, json::parse(line)};
        // Recorded before an answer is looked up, so requests left silent can be found as well.
        m_server->lines.push_back(entry);
        const QString method = entry.method();
        const json::JsonValue* id = entry.message.find(QStringLiteral("id"));
        // Notifications have no id, and the client's replies to server requests have no method;
        // neither gets an answer.
        if (!id || method.isEmpty()) return;
        std::optional<json::JsonValue> answer;
        auto handler = m_server->handlers.find(method);
        const json::JsonValue* params = entry.message.find(QStringLiteral("params"));
        // A handler set by the test comes first, even for "initialize". Without one, any other
        // method stays unanswered.
        if (handler != m_server->handlers.end()) answer = handler->second(params ? *params : json::JsonValue());
        else if (method == QLatin1String("initialize")) answer = resultOf("{}");
        if (!answer) return;
        json::JsonValue reply = *answer;
        // The handler's object already holds "result" or "error"; the request's own id is added to
        // a copy.
        reply.insert(QStringLiteral("id"), *id);
        m_server->outputJson(reply, m_session);
        // The list is not used up: it follows each later reply to this method until the test
        // replaces it.
        for (const json::JsonValue& next : m_server->after[method]) m_server->outputJson(next, m_session);
    }
    void stop() override {
        // Late output of a stopped child can still be on its way: the callbacks stay.
        if (m_child && !m_child->stopped) {
            // Marked so that a repeated stop() counts once; a transport that never started counts
            // nothing.
            m_child->stopped = true;
            ++m_server->stops;
        }
    }

private:
    std::shared_ptr<ScriptedCodexServer> m_server;
    std::shared_ptr<ScriptedCodexServer::Child> m_child;
    int m_session;
};

}  // namespace

QString ScriptedCodexServer::Line::method() const {
    const json::JsonValue* m = message.find(QStringLiteral("method"));
    return m && m->type() == json::JsonType::String ? m->toString() : QString();
}

// A text id such as "srv-1" gives -1 as well.
qint64 ScriptedCodexServer::Line::id() const {
    const json::JsonValue* i = message.find(QStringLiteral("id"));
    if (!i || i->type() != json::JsonType::Number) return -1;
    return json::JsonNode(*i).toInt64();
}

CodexAppServerClient::TransportFactory ScriptedCodexServer::factory() {
    // A weak reference, so a client holding the factory does not keep the server alive. The server
    // itself must be owned by a shared_ptr and still exist when a child is started.
    std::weak_ptr<ScriptedCodexServer> weak = weak_from_this();
    return [weak]() -> std::unique_ptr<CodexRPCTransport> {
        auto server = weak.lock();
        ++server->starts;
        return std::make_unique<ScriptedTransport>(server, server->starts);
    };
}

void ScriptedCodexServer::output(const QByteArray& chunk, int session) {
    // Session 0 means the newest child: with two children, 0 gives index 1 and session 1 gives
    // index 0. A number out of range is ignored, and a stopped child can still deliver.
    const int index = (session ? session : static_cast<int>(children.size())) - 1;
    if (index >= 0 && index < static_cast<int>(children.size()) && children[index]->onData) children[index]->onData(chunk);
}

void ScriptedCodexServer::outputJson(const json::JsonValue& message, int session) {
    output(json::write(message) + '\n', session);
}

void ScriptedCodexServer::exitChild(int session) {
    const int index = (session ? session : static_cast<int>(children.size())) - 1;
    // Chooses the child as output() does. An exit is not a stop, so `stops` stays as it is.
    if (index >= 0 && index < static_cast<int>(children.size()) && children[index]->onExit) children[index]->onExit();
}

// For requests a handler left silent. The notifications in `after` are not sent along with it.
void ScriptedCodexServer::respond(qint64 id, const json::JsonValue& result) {
    outputJson(json::JsonValue::object({{QStringLiteral("id"), json::JsonValue::integer(id)}, {QStringLiteral("result"), result}}));
}

std::vector<QString> ScriptedCodexServer::methods() const {
    std::vector<QString> out;
    // A message without a method, such as a reply to a server request, appears as an empty string.
    for (const auto& l : lines) out.push_back(l.method());
    return out;
}

std::vector<ScriptedCodexServer::Line> ScriptedCodexServer::requests(const QString& method) const {
    std::vector<Line> out;
    for (const auto& l : lines)
        if (l.method() == method) out.push_back(l);
    return out;
}

json::JsonValue parseJson(const char* text) { return json::parse(QByteArray(text)); }

json::JsonValue resultOf(const char* text) {
    return json::JsonValue::object({{QStringLiteral("result"), parseJson(text)}});
}

json::JsonValue errorOf(const char* text) {
    return json::JsonValue::object({{QStringLiteral("error"), parseJson(text)}});
}

}  // namespace qm::testing
