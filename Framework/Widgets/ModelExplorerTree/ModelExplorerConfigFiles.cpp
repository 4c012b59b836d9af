/*
 * Builds the paths and names of the model explorer's configuration files from a folder and fixed
 * name parts. The two subtype functions share one helper, which answers an unusable name with an
 * empty path; the other path functions just join their parts. Nothing here opens or creates a
 * file, though SubtypeFileNames lists the folder.
 */
#include "ModelExplorerConfigFiles.h"

#include <Oriv_Platform/Files/File.h>

#include <QDir>

namespace kvon {
namespace ModelExplorerConfig {

const QString PointCloudsCategory = QStringLiteral("Point Clouds");
const QString SurfaceLayersCategory = QStringLiteral("Surface Layers");
const std::wstring FileExtension = L".json";
const std::wstring FolderName = L"ModelExplorer";
const std::wstring BaseName = L"ModelExplorer";
const std::wstring UserConfigSuffix = L"_UserConfig";
const QString CategoryKeyPrefix = QStringLiteral("Category_");
const QString FeatureKeyPrefix = QStringLiteral("Feature_");
const QString SubtypeFilePrefix = QStringLiteral("Subtype_");

namespace {

std::wstring meConfigSubtypeFile(const std::wstring& configFolder, const QString& subtype, bool user)
{
    const std::wstring name = subtype.toStdWString();
    if (configFolder.empty() || name.empty() || File::HasInvalidPathChars(name, true))
        return std::wstring();
    // The subtype "Road" gives Subtype_Road.json, and Subtype_Road_UserConfig.json for the user
    // file.
    return File::ConcatPaths(configFolder, SubtypeFilePrefix.toStdWString() + name
                                               + (user ? UserConfigSuffix : std::wstring()) + FileExtension);
}

} // namespace

std::wstring ConfigFolder(const std::wstring& unversionedDataFolder)
{
    return File::ConcatPaths(unversionedDataFolder, FolderName);
}

std::wstring DefaultConfigFile(const std::wstring& configFolder)
{
    return File::ConcatPaths(configFolder, BaseName + FileExtension);
}

std::wstring UserConfigFile(const std::wstring& configFolder)
{
    return File::ConcatPaths(configFolder, BaseName + UserConfigSuffix + FileExtension);
}

std::wstring SubtypeDefaultFile(const std::wstring& configFolder, const QString& subtype)
{
    return meConfigSubtypeFile(configFolder, subtype, false);
}

std::wstring SubtypeUserFile(const std::wstring& configFolder, const QString& subtype)
{
    return meConfigSubtypeFile(configFolder, subtype, true);
}

QStringList SubtypeFileNames(const std::wstring& configFolder)
{
    // An empty path would make QDir list the current directory of the process.
    if (configFolder.empty())
        return {};
    const QString suffix = QString::fromStdWString(UserConfigSuffix);
    const QString pattern = SubtypeFilePrefix + QLatin1Char('*') + suffix + QString::fromStdWString(FileExtension);
    QStringList names = QDir(QString::fromStdWString(configFolder)).entryList({pattern}, QDir::Files | QDir::CaseSensitive, QDir::Name);
    // Subtype_Road_UserConfig.json becomes Subtype_Road.json. A subtype that has just a default
    // file is not in the list, since the pattern asks for the user suffix.
    for (QString& name : names)
        name.remove(suffix, Qt::CaseSensitive);
    return names;
}

int CategoryKind(const QString& categoryName)
{
    // The comparison is exact and case-sensitive, so a translated category name gives 0.
    if (categoryName == PointCloudsCategory)
        return 2;
    if (categoryName == SurfaceLayersCategory)
        return 1;
    return 0;
}

} // namespace ModelExplorerConfig
} // namespace kvon
