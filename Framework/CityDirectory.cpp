/*
 * Derives model paths from one stored folder and leaves disk and database access to File and
 * api::CoreModel. Only the folder is kept, so listings, dates and sizes are requested anew on each
 * call. Date and size lookups go through cityPath and thus through its name check, whereas
 * filesFolder and unverFolder join the name as given.
 */
#include "CityDirectory.h"

#include <QDateTime>

#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/CoreModel.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>

namespace kvon {

namespace {

// The pattern in availableCityPaths spells this extension out itself, so the two must change
// together.
const QString kCityDirectoryDbExtension = QStringLiteral(".sqlite");

// Option of the entry walk: files only, each as a full path.
constexpr int kCityDirectoryListFilePaths = File::FullPath | File::Files | File::FilePaths;

} // namespace

CityDirectory::CityDirectory(const QString& folder)
    : m_folder(folder)
{
    if (File::HasInvalidPathChars(m_folder.toStdWString(), false)) {
        m_folder.clear();
        KVON_LOG(Log::Warning, "Model directory contains invalid characters");
    }
}

QString CityDirectory::cityDirectory() const
{
    return m_folder;
}

bool CityDirectory::checkAndCreateCityDir() const
{
    if (m_folder.isEmpty())
        return false;
    // A file of that name is no folder for models: MakePath refuses it.
    const std::wstring folder = m_folder.toStdWString();
    // An existing folder succeeds without MakePath being called.
    return File::IsDir(folder) || File::MakePath(folder);
}

QString CityDirectory::cityPath(const QString& name) const
{
    QString reason;
    if (!KvonModel::IsValidModelName(name, reason)) {
        KVON_LOG(Log::Error, "Invalid city name: " << reason);
        return QString();
    }
    QString fileName = name;
    // "Town" and "Town.sqlite" lead to the same file; "Town.SQLITE" also counts as complete and
    // keeps its spelling.
    if (!fileName.endsWith(kCityDirectoryDbExtension, Qt::CaseInsensitive))
        fileName += kCityDirectoryDbExtension;
    return QString::fromStdWString(File::AbsoluteFilePath((m_folder + QLatin1Char('/') + fileName).toStdWString()));
}

QString CityDirectory::filesFolder(const QString& name) const
{
    QString folder = QString::fromStdWString(File::AbsoluteFilePath(m_folder.toStdWString()));
    // The slash is added only when missing, so a root folder such as "/" does not end up with two.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".files/");
}

QString CityDirectory::unverFolder(const QString& name) const
{
    // No separator is needed, since filesFolder ends with a slash.
    return filesFolder(name) + QString::fromUtf8(UNVER_PATH_MB);
}

QStringList CityDirectory::availableCityPaths(const QString& /*ignored*/) const
{
    QStringList paths;
    File::ProcessEntries(
        [&paths](const std::wstring& path) {
            paths.append(QString::fromStdWString(path));
            return true;
        },
        m_folder.toStdWString(), L"*.sqlite", kCityDirectoryListFilePaths);
    return paths;
}

bool CityDirectory::cityInfo(api::CityInfo& info, const QString& path)
{
    return api::CoreModel::GetCityInfo(info, path.toStdWString());
}

QString CityDirectory::modificationDate(const QString& name) const
{
    const QString stored =
        QString::fromStdWString(api::CoreModel::LastModificationDate(cityPath(name).toStdWString()));
    // Text that does not parse gives an invalid date and so an empty result. A stored 12:00:00Z
    // becomes 14:00:00 in a UTC+2 zone, written without an offset.
    const QDateTime date = QDateTime::fromString(stored, Qt::ISODate);
    return date.isValid() ? date.toLocalTime().toString(Qt::ISODate) : QString();
}

uint64_t CityDirectory::sizeOnDisk(const QString& name) const
{
    // For a refused name cityPath logs the error and an empty path is passed on here.
    return api::CoreModel::GetCachedInformation(cityPath(name).toStdWString()).getSizeOnDisk();
}

} // namespace kvon
