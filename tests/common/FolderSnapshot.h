#pragma once

// Every entry below a folder with the bytes of each file: equal snapshots
// before and after show that something left the folder exactly as it was
// (no file changed, none added or removed, hidden ones included).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace oriv::test {

// Relative path -> bytes; folders end with "/" and have no bytes.
inline std::map<QString, QByteArray> folderSnapshot(const QString& dir)
{
    std::map<QString, QByteArray> out;
    const QDir root(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            out[rel + QLatin1Char('/')];
            continue;
        }
        QFile file(path);
        out[rel] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return out;
}

// The entries that differ between two snapshots ("" when none), for messages.
inline std::string folderSnapshotDifference(const std::map<QString, QByteArray>& before,
                                            const std::map<QString, QByteArray>& after)
{
    QStringList out;
    for (const auto& [path, bytes] : before) {
        const auto it = after.find(path);
        if (it == after.end())
            out << QStringLiteral("removed ") + path;
        else if (it->second != bytes)
            out << QStringLiteral("changed ") + path;
    }
    for (const auto& entry : after)
        if (!before.count(entry.first))
            out << QStringLiteral("added ") + entry.first;
    return out.join(QStringLiteral(", ")).toStdString();
}

} // namespace oriv::test
