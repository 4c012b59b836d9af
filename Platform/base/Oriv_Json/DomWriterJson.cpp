#include "Dom.h"

#include <QSaveFile>
#include <QString>

namespace kvon {

bool DomWriterJson::ToFilename(const std::wstring& path, const Dom& value,
                               const std::string& indent, const std::string& lineEnd)
{
    // QSaveFile writes beside the target and renames on commit, so a failure
    // at any point leaves an earlier file as it was.
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = value.ToJson(indent, lineEnd);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kvon
