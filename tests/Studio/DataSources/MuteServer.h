#pragma once

// A server that accepts connections and never writes a byte: a client that
// logs in to it waits until its own timeout ends the wait.

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace datasourcetest {

struct MuteServer {
    MuteServer()
    {
        listening = server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (server.hasPendingConnections())
                held.emplace_back(server.nextPendingConnection());
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    bool listening = false;
    // The connections made to it, kept open.
    std::vector<std::unique_ptr<QTcpSocket>> held;
};

} // namespace datasourcetest
