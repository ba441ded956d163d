/*
 * Serves HTTP requests on a loopback port through Qt signals alone. The constructor listens and
 * connects accept, which gives each new socket an entry in m_buffers; readFrom gathers bytes there
 * until a request is whole, records it, asks the handler and writes the answer. The entry also
 * marks a socket as live: it goes when the socket disconnects or a raw answer is written, and
 * later data is then ignored.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>
#include <stdexcept>

namespace qm::test {

LoopbackHttpServer::Response LoopbackHttpServer::Response::json(int status, QByteArray body) {
    return {Mode::answer, status, {{"Content-Type", "application/json"}}, std::move(body)};
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::redirect(int status, QByteArray location) {
    return {Mode::answer, status, {{"Location", std::move(location)}}, {}};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("loopback server cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    for (auto& [socket, buffer] : m_buffers) {
        // Must come before abort, which emits disconnected: that handler would erase from
        // m_buffers while this loop walks it.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackHttpServer::accept() {
    // One signal may stand for several waiting connections, so take them all.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_buffers[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.erase(socket);
            socket->deleteLater();
        });
    }
}

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

void LoopbackHttpServer::readFrom(QTcpSocket* socket) {
    auto found = m_buffers.find(socket);
    if (found == m_buffers.end()) return;
    QByteArray& buffer = found->second;
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        // The head is incomplete; its bytes wait in the buffer for the next readyRead.
        if (headEnd < 0) return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            // Trimming also drops the carriage return left by splitting at line feeds. A repeated
            // name keeps its last value.
            request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // A missing header reads as 0, so the request has no body.
        const qsizetype length = request.header("content-length").toLongLong();
        // With headEnd 60 and length 20, the request is whole at 84 bytes.
        if (buffer.size() < headEnd + 4 + length) return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.push_back(request);

        const Response response = m_handler ? m_handler(request) : Response::json(404, "{}");
        switch (response.mode) {
        case Response::Mode::stall:
            return;  // never answers; the client gives up or cancels
        case Response::Mode::raw:
            socket->write(response.body);
            socket->disconnectFromHost();
            // This ends the life of the buffer reference, so the loop must not go on.
            m_buffers.erase(socket);
            return;
        case Response::Mode::answer: {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
                             "\r\n";
            for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
            // The length marks the end of the body, since the connection stays open for further
            // requests.
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
            out += response.body;
            socket->write(out);
            break;
        }
        }
    }
}

}  // namespace qm::test
