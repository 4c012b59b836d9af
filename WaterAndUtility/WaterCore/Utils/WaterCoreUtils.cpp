#include "WaterCoreUtils.h"

#include <Oriv_Platform/Files/File.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <ctime>

namespace kvon {

namespace {

// The marker of a folder, trailing separators dropped from its name.
QString folderMarkerPath(const std::wstring& path)
{
    QString folder = QString::fromStdWString(path);
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const int cut = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    const QString name = cut < 0 ? folder : folder.mid(cut + 1);
    return QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral(".json"));
}

} // namespace

bool DrainageUtils::CheckCreateDirectory(const std::wstring& path)
{
    if (File::IsDir(path))
        return true;
    if (!File::CheckCreateDirectory(path))
        return false;
    QSaveFile marker(folderMarkerPath(path));
    QJsonObject created;
    created.insert(QStringLiteral("CreatedTime"), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(QJsonDocument(created).toJson());
    marker.commit(); // the folder is there whether or not its stamp could be written
    return true;
}

std::wstring DrainageUtils::GetDirectoryCreatedTime(const std::wstring& path, const std::wstring& format)
{
    if (!File::IsDir(path))
        return {};
    QFile marker(folderMarkerPath(path));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    const QString text = QJsonDocument::fromJson(marker.readAll()).object().value(QStringLiteral("CreatedTime")).toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (text.isEmpty() || !when.isValid())
        return {};
    const std::time_t seconds = std::time_t(when.toSecsSinceEpoch());
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char buffer[256];
    const size_t length =
        std::strftime(buffer, sizeof buffer, QString::fromStdWString(format).toLocal8Bit().constData(), &local);
    return QString::fromLocal8Bit(buffer, int(length)).toStdWString();
}

} // namespace kvon
