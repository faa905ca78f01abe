/*
 * Serves fixed HTTP replies from the route table to loopback clients. Each accepted socket's bytes
 * gather in pending_ until a blank line ends the request head; answer then parses the request
 * line, logs it in requests_ and writes the reply. Unknown paths get a 404. Every reply except a
 * stalled GET closes the connection once it is written.
 */
#include "UpdateServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int stallBytes = 65536;
constexpr int stallDelayMs = 300;

QByteArray statusLine(int status)
{
    return status == 200 ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
}

} // namespace

UpdateServer::UpdateServer()
{
    // Port 0 lets the system pick a free port, which port() and baseUrl() then report.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The buffer is dropped on destroyed rather than on disconnected, so it stays until
            // deleteLater has really run; server_ as context cuts the link once the server is
            // gone.
            QObject::connect(socket, &QObject::destroyed, &server_,
                             [this, socket] { pending_.remove(socket); });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // operator[] creates an empty buffer on first use, so a head split over several
                // reads keeps growing until its terminator arrives.
                QByteArray& pending = pending_[socket];
                pending += socket->readAll();
                const qsizetype end = pending.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = pending.left(end);
                // Everything gathered is cleared, including any bytes after the blank line.
                pending.clear();
                answer(*socket, head);
            });
        }
    });
}

QString UpdateServer::baseUrl() const
{
    return QString("http://127.0.0.1:%1/downloads").arg(port());
}

void UpdateServer::setRoute(const QString& path, const Route& route)
{
    routes_.insert(path, route);
}

void UpdateServer::answer(QTcpSocket& socket, const QByteArray& head)
{
    // Only the first line is read: "GET /downloads/a.current HTTP/1.1" splits into method, path
    // and version. value() gives empty arrays for missing words, so a malformed line looks up the
    // empty path.
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray method = words.value(0);
    // Decoding lets routes with spaces, as installerPath builds them, match percent-encoded
    // requests.
    const QString path = QUrl::fromPercentEncoding(words.value(1));
    requests_ << QString::fromLatin1(method) + " " + path;

    const auto route = routes_.constFind(path);
    if (route == routes_.constEnd()) {
        socket.write(statusLine(404) + "Content-Length: 0\r\nConnection: close\r\n\r\n");
        socket.disconnectFromHost();
        return;
    }
    QByteArray reply = statusLine(200) + "Connection: close\r\n";
    const QByteArray length = QByteArray::number(route->body.size());
    if (method == "HEAD") {
        const QByteArray announced = route->headLength.value_or(length);
        if (!announced.isEmpty())
            reply += "Content-Length: " + announced + "\r\n";
        socket.write(reply + "\r\n");
        socket.disconnectFromHost();
        return;
    }
    reply += "Content-Length: " + length + "\r\n\r\n";
    // Example with a 200000-byte body: the first stallBytes bytes go now, the next stallBytes
    // after stallDelayMs, and the rest never. The socket stays open, so the client sees a download
    // that neither ends nor fails.
    if (route->stall) {
        // The client reports progress only for data that comes some time after the first.
        socket.write(reply + route->body.left(stallBytes));
        QTimer::singleShot(stallDelayMs, &socket,
                           [&socket, more = route->body.mid(stallBytes, stallBytes)] { socket.write(more); });
        return;
    }
    socket.write(reply + route->body);
    socket.disconnectFromHost();
}
