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

namespace ParametricPartCatalog {

CatalogManager::CatalogManager(std::wstring modelDataFolder, std::wstring resourceDataPath,
                               std::wstring resourceCacheFolder, std::wstring key)
    : m_modelDataFolder(std::move(modelDataFolder)),
      m_resourceDataPath(std::move(resourceDataPath)),
      m_resourceCacheFolder(std::move(resourceCacheFolder)),
      m_key(std::move(key))
{
}

} // namespace ParametricPartCatalog
} // namespace kvon
