#pragma once
// The reading of the Codex app server's output: lines of at most a fixed buffer, each one
// JSON object, sorted into a request of the server, a response or a notification. A pure
// reader so the fuzz target drives exactly what the client runs.
#include "foundation/Json.h"

#include <QByteArray>
#include <optional>

namespace qm {

// Splits output into lines; scans each byte once however the output is chunked.
class CodexLineBuffer {
public:
    static constexpr qsizetype maxBytes = 16 * 1024 * 1024;

    // False when the buffer would then hold more than maxBytes (the caller gives up).
    bool append(const QByteArray& chunk);
    // The next complete line without its line feed (possibly empty), or nothing.
    std::optional<QByteArray> nextLine();
    // Drops the lines already taken; call once the chunk's lines are handled.
    void compact();
    void clear();
    qsizetype size() const { return m_bytes.size() - m_start; }

private:
    QByteArray m_bytes;
    qsizetype m_start = 0;  // first byte not yet taken
    qsizetype m_scan = 0;   // bytes before this hold no line feed past m_start
};

struct CodexIncomingMessage {
    enum Kind { serverRequest,
                response,
                notification,
                ignored };
    Kind kind = ignored;
    json::JsonValue id;  // serverRequest: as received; response: the integer
    qint64 responseID = 0;
    std::optional<json::JsonValue> result;  // response: an object result
    bool isError = false;                   // response: "error" is an object
    int errorCode = -1;                     // its integer "code", else -1
    QString method;                         // notification
    json::JsonValue params;                 // notification: an object

    // Throws json::JsonDecodeError when the line is not JSON or not an object.
    static CodexIncomingMessage read(const QByteArray& line);
    static constexpr int maxDepth = 128;
};

}  // namespace qm
