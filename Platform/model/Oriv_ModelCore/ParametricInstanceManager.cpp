#include "ParametricInstanceManager.h"

#include <QDir>
#include <QString>

namespace kvon {

ParametricInstanceManager::ParametricInstanceManager(std::wstring modelDataFolder, std::wstring resourceDataPath,
                                                     std::wstring resourceCacheFolder)
    : m_modelDataFolder(std::move(modelDataFolder)),
      m_resourceDataPath(std::move(resourceDataPath)),
      m_resourceCacheFolder(std::move(resourceCacheFolder))
{
    // Without a cache folder nothing is made: a relative folder would land
    // in the working folder.
    if (m_resourceCacheFolder.empty())
        return;
    const QString folder = QDir(QString::fromStdWString(m_resourceCacheFolder)).filePath(QStringLiteral("ParametricInstances"));
    if (QDir().mkpath(folder))
        m_cacheFolder = (folder + QLatin1Char('/')).toStdWString();
}

std::wstring ParametricInstanceManager::getA2D(const std::wstring&, const std::wstring&, const Dom&, Dom&) const
{
    return std::wstring();
}

bool ParametricInstanceManager::getMultipleA2D(const std::wstring&, const std::wstring&,
                                               const std::vector<Dom>& differences, const std::vector<Dom>&,
                                               const Dom&, std::vector<Dom>& results,
                                               std::vector<std::wstring>* names) const
{
    if (differences.empty())
        return false;
    results.resize(differences.size());
    if (names)
        names->resize(differences.size());
    return false;
}

std::vector<std::wstring> ParametricInstanceManager::getMultipleSFF(const std::wstring&, const std::wstring&,
                                                                     const std::vector<Dom>& differences,
                                                                     const std::vector<Dom>&, const Dom&,
                                                                     const std::vector<const AssemblyGenerationInfo*>&,
                                                                     bool)
{
    return std::vector<std::wstring>(differences.size());
}

} // namespace kvon
