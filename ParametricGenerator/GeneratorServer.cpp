/*
 * Takes framed JSON requests from a local socket and answers them on a single event loop, so a
 * long request delays the other connections. A new connection is admitted, its bytes are collected
 * until the announced length is there, and the text is then parsed and handed to the backend.
 * Per-connection state sits in a map keyed by socket and, once closed, moves to a second list that
 * a later turn of the loop empties. A stop request or a changed parent process ends the loop.
 */
#include "GeneratorServer.h"

#include "GeneratorBackend.h"

#include <Styles/parametric/workers/WorkerFrame.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvon::ParametricGenerator {

namespace {

// The socket folder must be ours alone: nobody else may plant a socket or
// reach ours through it.
bool privateFolder(const QString& folder)
{
    // lstat does not follow a link, so a symlink to a private folder is refused too. Mode 0700
    // passes; 0750 leaves 050 under the mask and fails.
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder);
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

bool peerIsOwnUser(const QLocalSocket& socket)
{
    // The kernel supplies these credentials, so the peer cannot state a user of its own choosing.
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

// Lives on the heap because the signal handlers keep a reference to it: it may move between the
// two containers, but its address stays the same.
struct GeneratorServer::Connection {
    QLocalSocket* socket = nullptr;
    QByteArray buffer;
    QTimer timer;
    bool answered = false;
};

GeneratorServer::GeneratorServer(QString socketPath, GeneratorBackend& backend)
    : m_socketPath(std::move(socketPath)), m_backend(backend)
{
}

// Defined here, where Connection is a complete type; the unique_ptr members could not be destroyed
// from the header.
GeneratorServer::~GeneratorServer() = default;

void GeneratorServer::accept(QLocalServer& server)
{
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        // Only open connections count towards the limit; those waiting in m_closing do not.
        if (!peerIsOwnUser(*socket) || m_connections.size() >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<Connection>();
        Connection& c = *connection;
        c.socket = socket;
        c.timer.setSingleShot(true);
        c.timer.setInterval(IdleMs);
        QObject::connect(&c.timer, &QTimer::timeout, [this, &c] { idle(c); });
        QObject::connect(socket, &QLocalSocket::readyRead, [this, &c] { readFrom(c); });
        // Each written chunk restarts the timer, so a peer that takes a large reply slowly is kept
        // as long as it makes progress.
        QObject::connect(socket, &QLocalSocket::bytesWritten, [&c] { c.timer.start(); });
        QObject::connect(socket, &QLocalSocket::disconnected, [this, socket] { close(socket); });
        // Must be in the map before the first read, because close() finds a connection only there.
        m_connections.emplace(socket, std::move(connection));
        c.timer.start();
        // Bytes may have come before readyRead was connected, and no signal would announce them
        // again.
        readFrom(c);
    }
}

// A connection ends here, but its state goes only once the loop is back:
// the call may come from inside one of its own signals.
void GeneratorServer::close(QLocalSocket* socket)
{
    // A second call for the same socket finds nothing and returns, so callers need not know
    // whether a nested signal closed it already.
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection* connection = found->second.get();
    m_closing.push_back(std::move(found->second));
    m_connections.erase(found);
    connection->timer.stop();
    // Handlers go before abort(), which can emit disconnected and would lead back here.
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->abort();
    socket->deleteLater();
    // Only the first entry schedules the clearing; others added before it runs are released by the
    // same call.
    if (m_closing.size() == 1)
        QTimer::singleShot(0, [this] { m_closing.clear(); });
}

// The timer may fire after a long request held the loop, before the bytes
// that came meanwhile were read: those count as progress.
void GeneratorServer::idle(Connection& connection)
{
    QLocalSocket* socket = connection.socket;
    if (!connection.answered) {
        // The buffer size before the wait shows whether anything arrived. When it did, readFrom
        // has restarted the timer, so returning is enough.
        const int before = connection.buffer.size();
        socket->waitForReadyRead(0); // may read them through readyRead
        if (socket->bytesAvailable() > 0)
            readFrom(connection);
        if (connection.answered || connection.buffer.size() != before)
            return;
    }
    std::fprintf(stderr, "QuonexGeneratorBackend: a connection idle for %d ms was closed\n", IdleMs);
    close(socket);
}

void GeneratorServer::readFrom(Connection& connection)
{
    QLocalSocket* socket = connection.socket;
    if (connection.answered) {
        socket->readAll(); // one request per connection
        return;
    }
    connection.buffer += socket->readAll();
    connection.timer.start();
    if (connection.buffer.size() < 4)
        return;
    const auto* h = reinterpret_cast<const unsigned char*>(connection.buffer.constData());
    // The length prefix is four bytes, highest first: 00 00 01 02 announces 258 bytes of JSON. It
    // is checked before the body is waited for, so an oversized request is refused on its header
    // alone.
    const quint32 n = (quint32(h[0]) << 24) | (quint32(h[1]) << 16) | (quint32(h[2]) << 8) | h[3];
    if (n > WorkerFrame::MaxFrameBytes) {
        Dom reply = Dom::Object();
        reply["Result"] = false;
        reply["Body"]["Exception"] = "the request of " + std::to_string(n) + " bytes is larger than 4 MiB";
        connection.answered = true;
        connection.buffer.clear();
        socket->write(WorkerFrame::Encode(QByteArray::fromStdString(reply.ToJson())));
        socket->disconnectFromServer();
        return;
    }
    // The buffer holds at least four bytes here, so the subtraction cannot wrap. A request of 10
    // bytes is complete at 14.
    if (quint32(connection.buffer.size()) - 4 < n)
        return;
    const QByteArray request = connection.buffer.mid(4, int(n));
    connection.buffer.clear();
    // Set before the answer is made: waiting for the socket there can emit readyRead again, and
    // the nested call must then drop the bytes instead of starting a second request.
    connection.answered = true;
    answer(connection, request);
}

void GeneratorServer::answer(Connection& connection, const QByteArray& text)
{
    QLocalSocket& socket = *connection.socket;
    bool ok = false;
    std::string error;
    const Dom request = Dom::FromJson(text.toStdString(), &ok, &error);
    Dom reply;
    const Dom& actionValue = request["Action"];
    const std::string action = actionValue.isString() ? actionValue.asString() : std::string();
    // These two skip the log and the test hooks, so a test delay or crash touches only the real
    // work.
    const bool control = action == "PING" || action == "STOP";
    if (!ok) {
        reply["Result"] = false;
        reply["Body"]["Exception"] = "the request is not JSON: " + error;
    } else {
        if (!control && !action.empty()) {
            logRequest(request);
            // Test hooks: a slow, a crashing or a misbehaving worker.
            const int delay = hook("QUONEX_TEST_DELAY_MS").toInt();
            if (delay > 0)
                QThread::msleep(static_cast<unsigned long>(delay));
            const QByteArray crash = hook("QUONEX_TEST_CRASH");
            // SIGKILL cannot be caught, so the process ends with no reply and no cleanup.
            if (!crash.isEmpty() && crash == QByteArray::fromStdString(action))
                ::kill(::getpid(), SIGKILL);
            const QByteArray bad = hook("QUONEX_TEST_BAD_REPLY");
            if (bad == "oversize") {
                const char header[4] = {0x00, 0x40, 0x00, 0x01}; // 4 MiB + 1
                socket.write(header, 4);
                socket.write(QByteArray(1024, 'x'));
                socket.disconnectFromServer();
                return;
            }
            if (bad == "garbage") {
                socket.write(WorkerFrame::Encode(QByteArrayLiteral("{\"Result\": tru")));
                socket.disconnectFromServer();
                return;
            }
        }
        reply = m_backend.handle(request);
    }
    QByteArray bytes = QByteArray::fromStdString(reply.ToJson());
    // The size is known only after serialising. A reply over the limit is replaced by a short
    // error, so the peer still gets a frame it can read.
    if (quint32(bytes.size()) > WorkerFrame::MaxFrameBytes) {
        Dom tooLarge = Dom::Object();
        tooLarge["Result"] = false;
        tooLarge["Body"]["Exception"] = "the answer would be larger than 4 MiB";
        bytes = QByteArray::fromStdString(tooLarge.ToJson());
    }
    socket.write(WorkerFrame::Encode(bytes));
    // run() drops the connections as soon as the loop ends, so the reply is pushed out here, for
    // at most one second, instead of being left to the loop.
    if (m_backend.stopRequested()) {
        // The answer goes out before the worker ends.
        QDeadlineTimer deadline(1000);
        while (socket.bytesToWrite() > 0 && !deadline.hasExpired() && socket.waitForBytesWritten(int(deadline.remainingTime())))
            ;
        if (m_loop)
            m_loop->quit();
        return;
    }
    socket.disconnectFromServer();
}

int GeneratorServer::run()
{
    const QFileInfo info(m_socketPath);
    if (!info.isAbsolute() || !privateFolder(info.absolutePath())) {
        std::fprintf(stderr, "QuonexGeneratorBackend: the socket folder must be private to this user\n");
        return 2;
    }
    // An existing path is refused, not removed, since another worker may be listening there.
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
    QEventLoop loop;
    m_loop = &loop;
    QObject::connect(&server, &QLocalServer::newConnection, [this, &server] { accept(server); });
    // The death signal covers the parent's end; this covers a parent that
    // ended before the signal was asked for.
    const pid_t parent = ::getppid();
    // When a parent ends, the system gives its child a new one and getppid() changes; the loop
    // looks once a second.
    QTimer parentCheck;
    QObject::connect(&parentCheck, &QTimer::timeout, [&loop, parent] {
        if (::getppid() != parent)
            loop.quit();
    });
    parentCheck.start(1000);
    loop.exec();
    m_loop = nullptr;
    // The server deletes its sockets: nothing of ours may hear from them.
    for (auto& entry : m_connections)
        QObject::disconnect(entry.first, nullptr, nullptr, nullptr);
    // Destroys the timers and buffers while the server still exists; the sockets themselves belong
    // to the server.
    m_connections.clear();
    m_closing.clear();
    server.close();
    return 0;
}

} // namespace kvon::ParametricGenerator
