#pragma once

// A small HTTP server on 127.0.0.1 for tests of clients that make their own
// blocking requests (GDAL through curl): it runs on a thread of its own, so
// the test's thread may wait on a request. Replies are fixed per path, or
// per path and REQUEST parameter ("/ows#GETCAPABILITIES"); a reply may also
// never come (a silent server). Unknown paths get 404; with a login
// required, a request without it gets 401.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <future>

namespace oriv {
namespace test {

class StaticHttpServer : public QThread {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool silent = false; // accepts the request and never answers
    };

    StaticHttpServer()
    {
        std::promise<quint16> bound;
        std::future<quint16> port = bound.get_future();
        m_bound = &bound;
        start();
        m_port = port.get();
    }
    ~StaticHttpServer() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_port; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    void setReply(const QString& key, const Reply& reply)
    {
        QMutexLocker lock(&m_mutex);
        m_replies[key] = reply;
    }
    void setJson(const QString& key, const QByteArray& body, const QByteArray& type = "application/json")
    {
        Reply reply;
        reply.body = body;
        reply.contentType = type;
        setReply(key, reply);
    }
    // Every request must carry this user and password (HTTP basic).
    void requireLogin(const QByteArray& user, const QByteArray& password)
    {
        QMutexLocker lock(&m_mutex);
        m_login = "Basic " + (user + ':' + password).toBase64();
    }
    // Paths requested so far, with their queries.
    QStringList requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
        m_bound->set_value(server.serverPort());
        exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> line = pending.left(pending.indexOf("\r\n")).split(' ');
        QByteArray authorization;
        for (const QByteArray& header : pending.left(pending.indexOf("\r\n\r\n")).split('\n'))
            if (header.toLower().startsWith("authorization:"))
                authorization = header.mid(header.indexOf(':') + 1).trimmed();
        m_pending.remove(socket);
        const QUrl target(QString::fromLatin1(line.value(1)));
        QString request;
        for (const auto& item : QUrlQuery(target).queryItems())
            if (item.first.compare(QLatin1String("request"), Qt::CaseInsensitive) == 0)
                request = item.second.toUpper();
        Reply reply;
        bool found = false;
        {
            QMutexLocker lock(&m_mutex);
            m_requests << QString::fromLatin1(line.value(1));
            const QString path = target.path();
            if (!m_login.isEmpty() && authorization != m_login) {
                reply.status = 401;
                reply.contentType = "text/plain";
                reply.body = "login required";
                found = true;
            }
            for (const QString& key : {path + QLatin1Char('#') + request, path})
                if (!found && m_replies.contains(key)) {
                    reply = m_replies.value(key);
                    found = true;
                }
        }
        if (!found) {
            reply.status = 404;
            reply.contentType = "text/plain";
            reply.body = "not found";
        }
        if (reply.silent)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 400 ? " OK" : " Error")
                         + (reply.status == 401 ? "\r\nWWW-Authenticate: Basic realm=\"test\"" : "")
                         + "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: "
                         + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    std::promise<quint16>* m_bound = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, Reply> m_replies;
    QByteArray m_login;
    QStringList m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending; // server thread only
};

} // namespace test
} // namespace oriv
