#pragma once

// The worker's end of the socket: one request per connection, only from
// processes of its own user, until asked to stop or its parent is gone.
// Connections are read as their bytes come, so one that sends nothing holds
// up no other; one idle for IdleMs is closed.

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QLocalServer;
class QLocalSocket;

namespace kvon::ParametricGenerator {

class GeneratorBackend;

class GeneratorServer {
public:
    static constexpr int IdleMs = 10000;
    // Connections served at once; more are closed at once.
    static constexpr size_t MaxConnections = 64;

    GeneratorServer(QString socketPath, GeneratorBackend& backend);
    ~GeneratorServer();
    // Exit code: 0 after "STOP", 2 when the socket cannot be served safely.
    int run();

private:
    struct Connection;
    void accept(QLocalServer& server);
    void readFrom(Connection& connection);
    void idle(Connection& connection);
    void answer(Connection& connection, const QByteArray& request);
    void close(QLocalSocket* socket);

    QString m_socketPath;
    GeneratorBackend& m_backend;
    QEventLoop* m_loop = nullptr;
    std::map<QLocalSocket*, std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<Connection>> m_closing;
};

} // namespace kvon::ParametricGenerator
