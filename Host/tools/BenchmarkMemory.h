#pragma once

// The process's memory as the benchmark programs report it: a line of
// /proc/self/status, and the peak started again from the present size.

#include <QByteArray>
#include <QFile>
#include <QString>

// The megabytes of a /proc/self/status line named with its colon
// ("VmRSS:", "VmHWM:", "RssAnon:"); 0 when unknown.
inline double benchmarkStatusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// Lets the peak (VmHWM) start again from the current use.
inline void benchmarkResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
