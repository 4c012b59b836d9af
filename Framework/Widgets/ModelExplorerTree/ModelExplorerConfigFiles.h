#pragma once

// Where the model explorer keeps its configuration: the folder "ModelExplorer"
// of the model's unversioned data folder, with the model's default and user
// files and one pair per subtype. Also the element keys inside the files.

#include <QString>
#include <QStringList>

#include <string>

namespace kvon {
namespace ModelExplorerConfig {

extern const QString PointCloudsCategory;   // "Point Clouds"
extern const QString SurfaceLayersCategory; // "Surface Layers"
extern const std::wstring FileExtension;    // ".json"
extern const std::wstring FolderName;       // "ModelExplorer"
extern const std::wstring BaseName;         // "ModelExplorer"
extern const std::wstring UserConfigSuffix; // "_UserConfig"
extern const QString CategoryKeyPrefix;     // "Category_"
extern const QString FeatureKeyPrefix;      // "Feature_"
extern const QString SubtypeFilePrefix;     // "Subtype_"

std::wstring ConfigFolder(const std::wstring& unversionedDataFolder);
std::wstring DefaultConfigFile(const std::wstring& configFolder);
std::wstring UserConfigFile(const std::wstring& configFolder);
// A subtype's files. The subtype name comes from data: a name that is empty
// or holds a separator or another character no file name may hold gives an
// empty path, so no file outside the folder is ever named.
std::wstring SubtypeDefaultFile(const std::wstring& configFolder, const QString& subtype);
std::wstring SubtypeUserFile(const std::wstring& configFolder, const QString& subtype);
// The file names of the folder's subtype user files with "_UserConfig"
// taken out: the names of their default files, sorted.
QStringList SubtypeFileNames(const std::wstring& configFolder);

// 2 point clouds, 1 surface layers, 0 any other category.
int CategoryKind(const QString& categoryName);

} // namespace ModelExplorerConfig
} // namespace kvon
