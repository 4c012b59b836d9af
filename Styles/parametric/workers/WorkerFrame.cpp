#include "WorkerFrame.h"

#include <Oriv_Platform/Log.h>

#include <QLocalSocket>
#include <QString>
#include <QThread>

#include <algorithm>

namespace kvon {

namespace {

int frameRemainingMs(const QDeadlineTimer& deadline)
{
    const qint64 left = deadline.remainingTime();
    return left < 0 ? 0 : int(left);
}

bool frameReadExactly(QLocalSocket& socket, char* out, qint64 count, const QDeadlineTimer& deadline, std::string& error)
{
    qint64 done = 0;
    while (done < count) {
        if (socket.bytesAvailable() == 0) {
            if (deadline.hasExpired()) {
                error = "timed out";
                return false;
            }
            if (!socket.waitForReadyRead(frameRemainingMs(deadline)) && socket.bytesAvailable() == 0) {
                error = socket.state() == QLocalSocket::ConnectedState ? "timed out" : "connection closed";
                return false;
            }
        }
        const qint64 got = socket.read(out + done, count - done);
        if (got < 0) {
            error = socket.errorString().toStdString();
            return false;
        }
        done += got;
    }
    return true;
}

} // namespace

QByteArray WorkerFrame::Encode(const QByteArray& payload)
{
    const quint32 n = quint32(payload.size());
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    frame.append(payload);
    return frame;
}

bool WorkerFrame::Write(QLocalSocket& socket, const QByteArray& payload, QDeadlineTimer deadline, std::string& error)
{
    if (quint32(payload.size()) > MaxFrameBytes) {
        error = "frame too large";
        return false;
    }
    const QByteArray frame = Encode(payload);
    if (socket.write(frame) != frame.size()) {
        error = socket.errorString().toStdString();
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(frameRemainingMs(deadline))) {
            error = deadline.hasExpired() ? "timed out" : socket.errorString().toStdString();
            return false;
        }
    }
    return true;
}

bool WorkerFrame::Read(QLocalSocket& socket, QByteArray& payload, QDeadlineTimer deadline, std::string& error)
{
    unsigned char header[4];
    if (!frameReadExactly(socket, reinterpret_cast<char*>(header), 4, deadline, error))
        return false;
    const quint32 n = (quint32(header[0]) << 24) | (quint32(header[1]) << 16) | (quint32(header[2]) << 8) | header[3];
    if (n > MaxFrameBytes) {
        error = "frame of " + std::to_string(n) + " bytes refused (more than 4 MiB)";
        return false;
    }
    payload.resize(int(n));
    return frameReadExactly(socket, payload.data(), n, deadline, error);
}

} // namespace kvon

namespace kvon {

std::string SendRequest(const std::wstring& socketPath, const std::string& request, int64_t timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs > 0 ? timeoutMs : 0);
    const QString path = QString::fromStdWString(socketPath);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(std::min<qint64>(100, std::max<qint64>(1, deadline.remainingTime())))))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            KVON_LOG(Log::Error, "Worker " << path << " not reached: " << socket.errorString());
            return std::string();
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(100, deadline.remainingTime())));
    }
    std::string error;
    QByteArray reply;
    if (!WorkerFrame::Write(socket, QByteArray::fromStdString(request), deadline, error)
        || !WorkerFrame::Read(socket, reply, deadline, error)) {
        KVON_LOG(Log::Error, "Worker exchange failed: " << error);
        return std::string();
    }
    socket.disconnectFromServer();
    return reply.toStdString();
}

} // namespace kvon
