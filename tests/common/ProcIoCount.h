#pragma once

// One of the kernel's I/O counts (/proc/<self>/io: "rchar" bytes read,
// "syscr" read calls, ...) for this process or only the calling thread; -1
// where the kernel does not say. For tests that count work instead of
// timing it.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace oriv::test {

enum class IoOf { Process, ThisThread };

inline long long procIoCount(const char* key, IoOf of = IoOf::Process)
{
    QFile io(of == IoOf::Process ? QStringLiteral("/proc/self/io") : QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().toLongLong();
    return -1;
}

} // namespace oriv::test
