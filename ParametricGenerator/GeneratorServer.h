#pragma once

// The worker's end of the socket: serves one request per connection, only
// to processes of its own user, until asked to stop or its parent is gone.

#include <QString>

class QLocalSocket;

namespace kvon::ParametricGenerator {

class GeneratorBackend;

class GeneratorServer {
public:
    GeneratorServer(QString socketPath, GeneratorBackend& backend);
    // Exit code: 0 after "STOP", 2 when the socket cannot be served safely.
    int run();

private:
    bool serveOne(QLocalSocket& socket);

    QString m_socketPath;
    GeneratorBackend& m_backend;
};

} // namespace kvon::ParametricGenerator
