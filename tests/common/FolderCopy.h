#pragma once

// Copies what a folder holds, its subfolders too, into another folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace oriv::test {

// False, with `failed` set to the path that could not be written, when a
// copy fails.
inline bool copyFolderContents(const QString& from, const QString& to, QString* failed = nullptr)
{
    const QDir source(from), target(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = target.filePath(source.relativeFilePath(path));
        const bool copied = it.fileInfo().isDir()
                                ? QDir().mkpath(copy)
                                : QDir().mkpath(QFileInfo(copy).path()) && QFile::copy(path, copy);
        if (!copied) {
            if (failed)
                *failed = copy;
            return false;
        }
    }
    return true;
}

} // namespace oriv::test
