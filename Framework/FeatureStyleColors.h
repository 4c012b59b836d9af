#pragma once

// The colours of features from their styles, for the tile mesh generator:
// a street gives the colour of its roadway material, a coverage that of its
// fill, a bridge that of the material its part's category names (per part
// class), a material or a colour id ("xRRGGBBAA") its own. A feature without a
// style, or whose style gives no plain colour, keeps its class colour; a
// style that cannot be read is logged once.
//
// Generation threads ask at once, and the style cache has no lock of its
// own: this object owns its cache and locks it. Each style id is resolved
// once and remembered, so the lock is held only for a map lookup after that.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/Color.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kvon {

class Database;
class StyleCache;

class FeatureStyleColors {
public:
    // Styles from the styles library of `stylesFolder` (empty: the content
    // manager's top library).
    explicit FeatureStyleColors(const std::wstring& stylesFolder);
    ~FeatureStyleColors();
    FeatureStyleColors(const FeatureStyleColors&) = delete;
    FeatureStyleColors& operator=(const FeatureStyleColors&) = delete;

    // Any thread.
    Color colorOf(ClassType type, const std::wstring& styleId) const;

    // A provider for TileMeshGenerator::setColorProvider that keeps `colors`
    // alive as long as the generator holds it.
    static TileMeshGenerator::ColorProvider Provider(std::shared_ptr<const FeatureStyleColors> colors);
    // The folder of a model's own styles ("<model>.files/content/Styles/");
    // empty for a model without a files folder.
    static std::wstring ModelStylesFolder(const Database* database);

private:
    // Under m_mutex.
    std::optional<Color> resolve(ClassType type, const std::wstring& styleId) const;
    std::optional<Color> materialColor(const std::wstring& materialId, const std::wstring& styleId,
                                       const wchar_t* role) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    // By style and, for bridge styles, the part's class type (else -1).
    mutable std::map<std::pair<ClassType, std::wstring>, std::optional<Color>> m_colors;
};

} // namespace kvon
