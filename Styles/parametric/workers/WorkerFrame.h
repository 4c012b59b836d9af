#pragma once

// The frame of one worker exchange: a 4-byte big-endian length, then that
// many bytes of UTF-8 JSON. One request and one reply per connection.

#include <QByteArray>
#include <QDeadlineTimer>

#include <cstdint>
#include <string>

class QLocalSocket;

namespace kvon {

class WorkerFrame {
public:
    // Frames above this are refused by both sides.
    static constexpr quint32 MaxFrameBytes = 4u * 1024u * 1024u;

    // The frame of `payload` (at most MaxFrameBytes): its header and itself.
    static QByteArray Encode(const QByteArray& payload);
    static bool Write(QLocalSocket& socket, const QByteArray& payload, QDeadlineTimer deadline, std::string& error);
    static bool Read(QLocalSocket& socket, QByteArray& payload, QDeadlineTimer deadline, std::string& error);
};

// One exchange with the worker listening at `socketPath`: connect (retrying
// every 100 ms), send the request, read the reply, all within one deadline
// of `timeoutMs`. Every failure is logged and gives an empty reply.
std::string SendRequest(const std::wstring& socketPath, const std::string& request, int64_t timeoutMs);

} // namespace kvon
