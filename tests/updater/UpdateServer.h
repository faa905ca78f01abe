#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <optional>

// A small HTTP/1.1 download server on 127.0.0.1 with an ephemeral port, answering GET and
// HEAD from a table of paths. It runs in the test's event loop.
class UpdateServer
{
  public:
    struct Route
    {
        Route(const QByteArray& routeBody = {},
              const std::optional<QByteArray>& routeHeadLength = std::nullopt, bool routeStalls = false)
            : body(routeBody), headLength(routeHeadLength), stall(routeStalls)
        {
        }

        QByteArray body;
        // What HEAD announces as "Content-Length": the body's size when unset, no header when
        // empty, else this text.
        std::optional<QByteArray> headLength;
        // Sends only some of the body, a little later some more, and keeps the connection open.
        bool stall;
    };

    UpdateServer();

    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;
    void setRoute(const QString& path, const Route& route);
    void removeRoute(const QString& path) { routes_.remove(path); }
    // "GET /downloads/Orvane.current", ... in the order they arrived.
    const QStringList& requests() const { return requests_; }

  private:
    void answer(QTcpSocket& socket, const QByteArray& head);

    // Declared before the server, whose sockets leave this table when they go.
    QMap<QObject*, QByteArray> pending_;
    QTcpServer server_;
    QMap<QString, Route> routes_;
    QStringList requests_;
};
