#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the AI tests: it records every request and
// answers each one as the test's handler says (an answer, a stall, a flood). It runs on
// the test's own event loop, so a test drives both ends from one thread.
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <functional>
#include <map>
#include <vector>

class QTcpSocket;

namespace qm::test {

class LoopbackHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                         // path and query as sent
        std::map<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
        QByteArray header(const char* name) const {
            const auto it = headers.find(QByteArray(name));
            return it == headers.end() ? QByteArray() : it->second;
        }
    };
    struct Response {
        enum class Mode { answer,
                          stall,
                          raw };
        Mode mode = Mode::answer;
        int status = 200;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;  // the body; for raw, the whole bytes written before closing

        static Response json(int status, QByteArray body);
        static Response redirect(int status, QByteArray location);
        static Response stalled() { return {Mode::stall, 0, {}, {}}; }
        static Response rawBytes(QByteArray bytes) { return {Mode::raw, 0, {}, std::move(bytes)}; }
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(Handler handler = {});
    ~LoopbackHttpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const std::vector<Request>& requests() const { return m_requests; }
    int connections() const { return m_connections; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);

    QTcpServer m_server;
    Handler m_handler;
    std::vector<Request> m_requests;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    int m_connections = 0;
};

}  // namespace qm::test
