#pragma once
// An in-process stand-in for the Codex app server behind the client's transport factory:
// it records every line the client writes (across restarts), answers by method, and lets a
// test push output chunks or end the child.
#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexAppServerClient.h"
#include "foundation/Json.h"

#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qm::testing {

class ScriptedCodexServer : public std::enable_shared_from_this<ScriptedCodexServer> {
public:
    struct Line {
        int session;       // 1 for the first child
        QByteArray bytes;  // without the line feed
        json::JsonValue message;
        QString method() const;
        qint64 id() const;  // -1 without an integer id
    };
    // Answers one request: a "result"/"error" object member set, or nothing to stay silent.
    using Handler = std::function<std::optional<json::JsonValue>(const json::JsonValue& params)>;

    std::vector<Line> lines;
    int starts = 0;
    int stops = 0;
    bool failStart = false;
    bool failSend = false;
    std::map<QString, Handler> handlers;                    // by method; "initialize" answers {} unless set
    std::map<QString, std::vector<json::JsonValue>> after;  // written right after the method's reply

    CodexAppServerClient::TransportFactory factory();
    // Output of the current (or a given) child.
    void output(const QByteArray& chunk, int session = 0);
    void outputJson(const json::JsonValue& message, int session = 0);
    void exitChild(int session = 0);
    void respond(qint64 id, const json::JsonValue& result);
    std::vector<QString> methods() const;
    std::vector<Line> requests(const QString& method) const;

    struct Child {
        std::function<void(QByteArray)> onData;
        std::function<void()> onExit;
        bool stopped = false;
    };
    std::vector<std::shared_ptr<Child>> children;
};

json::JsonValue parseJson(const char* text);
json::JsonValue resultOf(const char* json);  // {"result": <json>}
json::JsonValue errorOf(const char* json);   // {"error": <json>}

// Runs a task to its end on this thread (pumping events) and returns its failure case.
template <class T> std::optional<AIConnectionFailure> failureOf(Task<T>&& task);

}  // namespace qm::testing

#include "foundation/Async.h"
namespace qm::testing {
template <class T> std::optional<AIConnectionFailure> failureOf(Task<T>&& task) {
    try {
        qm::waitFor(std::move(task));
    } catch (const AIConnectionFailure& f) {
        return f;
    }
    return std::nullopt;
}
}  // namespace qm::testing
