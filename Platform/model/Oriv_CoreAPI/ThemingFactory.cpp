/*
 * Builds the theme class that matches a configuration's kind, configures it and lists it in the
 * factory's cache, which holds it weakly, so the returned pointer is what keeps the theme alive.
 */
#include "ThemingFactory.h"

#include "PointCloudShading.h"
#include "ThemingItem.h"

#include <QUuid>

namespace kvon::api {

ThemingFactory& ThemingFactory::Instance()
{
    // The function-local static is built once, on first use, even when several threads arrive
    // together.
    static ThemingFactory factory;
    return factory;
}

std::shared_ptr<ATheme> ThemingFactory::Create(const Database* db, const ThemingConfig& config)
{
    std::shared_ptr<ATheme> theme;
    switch (config.themingType) {
    case ThemingType_Feature:
        theme = std::make_shared<ThemingItem>(db);
        break;
    case ThemingType_Terrain:
        theme = std::make_shared<TerrainShading>(db);
        break;
    case ThemingType_PointCloud:
        theme = std::make_shared<PointCloudShading>(db);
        break;
    default:
        return nullptr;
    }
    if (config.id.empty()) {
        // A new theme: its identity names its file.
        ThemingConfig named = config;
        // The identifier goes into a copy; the caller's configuration keeps its empty one.
        named.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
        theme->configure(named);
    } else
        theme->configure(config);
    m_cache.add(theme);
    return theme;
}

ThemeCache& ThemingFactory::GetCache()
{
    return m_cache;
}

} // namespace kvon::api
