#include "GeneratorServer.h"

#include "GeneratorBackend.h"

#include <Styles/parametric/workers/WorkerFrame.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvon::ParametricGenerator {

namespace {

constexpr int ServerRequestTimeoutMs = 60000;

// The socket folder must be ours alone: nobody else may plant a socket or
// reach ours through it.
bool privateFolder(const QString& folder)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder);
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

bool peerIsOwnUser(const QLocalSocket& socket)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0
        && cred.uid == ::geteuid();
}

QByteArray hook(const char* name) { return qgetenv(name); }

void logRequest(const Dom& request)
{
    const QByteArray path = hook("QUONEX_TEST_LOG");
    if (path.isEmpty())
        return;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const Dom& body = request["Body"];
    size_t count = body["MultiRequestBody"].size() + body["MultiParams"].size();
    QTextStream(&file) << QString::fromStdString(request["Action"].asString()) << ' '
                       << QString::fromStdString(body["Name"].asString()) << ' '
                       << QString::fromStdString(body["sizeId"].asString()) << ' ' << count << '\n';
}

} // namespace

GeneratorServer::GeneratorServer(QString socketPath, GeneratorBackend& backend)
    : m_socketPath(std::move(socketPath)), m_backend(backend)
{
}

bool GeneratorServer::serveOne(QLocalSocket& socket)
{
    const QDeadlineTimer deadline(ServerRequestTimeoutMs);
    QByteArray text;
    std::string error;
    if (!WorkerFrame::Read(socket, text, deadline, error)) {
        std::fprintf(stderr, "QuonexGeneratorBackend: request not read: %s\n", error.c_str());
        return true;
    }
    bool ok = false;
    const Dom request = Dom::FromJson(text.toStdString(), &ok, &error);
    Dom reply;
    const std::string action = request["Action"].asString();
    const bool control = action == "PING" || action == "STOP";
    if (!ok) {
        reply["Result"] = false;
        reply["Body"]["Exception"] = "the request is not JSON: " + error;
    } else {
        if (!control) {
            logRequest(request);
            // Test hooks: a slow, a crashing or a misbehaving worker.
            const int delay = hook("QUONEX_TEST_DELAY_MS").toInt();
            if (delay > 0)
                QThread::msleep(static_cast<unsigned long>(delay));
            if (hook("QUONEX_TEST_CRASH") == QByteArray::fromStdString(action))
                ::kill(::getpid(), SIGKILL);
            const QByteArray bad = hook("QUONEX_TEST_BAD_REPLY");
            if (bad == "oversize") {
                const char header[4] = {0x00, 0x40, 0x00, 0x01}; // 4 MiB + 1
                socket.write(header, 4);
                socket.write(QByteArray(1024, 'x'));
                socket.waitForBytesWritten(1000);
                return true;
            }
            if (bad == "garbage") {
                WorkerFrame::Write(socket, QByteArrayLiteral("{\"Result\": tru"), deadline, error);
                return true;
            }
        }
        reply = m_backend.handle(request);
    }
    if (!WorkerFrame::Write(socket, QByteArray::fromStdString(reply.ToJson()), deadline, error))
        std::fprintf(stderr, "QuonexGeneratorBackend: reply not sent: %s\n", error.c_str());
    return !m_backend.stopRequested();
}

int GeneratorServer::run()
{
    const QFileInfo info(m_socketPath);
    if (!info.isAbsolute() || !privateFolder(info.absolutePath())) {
        std::fprintf(stderr, "QuonexGeneratorBackend: the socket folder must be private to this user\n");
        return 2;
    }
    if (QFileInfo::exists(m_socketPath)) {
        std::fprintf(stderr, "QuonexGeneratorBackend: the socket already exists\n");
        return 2;
    }
    // The private folder guards the socket; Qt's access options would
    // rename it through a longer temporary path.
    QLocalServer server;
    if (!server.listen(m_socketPath)) {
        std::fprintf(stderr, "QuonexGeneratorBackend: cannot listen at %s: %s\n", qPrintable(m_socketPath), qPrintable(server.errorString()));
        return 2;
    }
    const pid_t parent = ::getppid();
    bool running = true;
    while (running) {
        bool timedOut = false;
        if (!server.waitForNewConnection(1000, &timedOut)) {
            // The death signal covers the parent's end; this covers a parent
            // that ended before the signal was asked for.
            if (::getppid() != parent)
                break;
            if (!timedOut)
                break;
            continue;
        }
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            if (peerIsOwnUser(*socket))
                running = serveOne(*socket) && running;
            socket->disconnectFromServer();
            if (socket->state() != QLocalSocket::UnconnectedState)
                socket->waitForDisconnected(1000);
            delete socket;
        }
    }
    server.close();
    return 0;
}

} // namespace kvon::ParametricGenerator
