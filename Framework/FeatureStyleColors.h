#pragma once

// The colours of features from their styles, for the tile mesh generator:
// a street gives the colour of its roadway material, a coverage that of its
// fill, a bridge that of the material its part's category names (per part
// class), a material or a colour id ("xRRGGBBAA") its own. A feature without a
// style, or whose style gives no plain colour, keeps its class colour; a
// style that cannot be read is logged once. A texture material's colour is
// its image's mean colour (drawn where the texture is not, as far tiles). The same material, where it is a
// texture, gives the feature's texture: its file in the model's resources
// ("<model>.files/content/Resources/") or a content library's shared assets,
// placed by its texture parameters.
//
// Generation threads ask at once, and the style cache has no lock of its
// own: this object owns its cache and locks it. Each style id is resolved
// once and remembered, so the lock is held only for a map lookup after that.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Files/PathResolver.h>
#include <Oriv_Platform/Math/Color.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kvon {

class Database;
class StyleCache;
struct MaterialStyle;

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
    // The texture of the style's material (image file and matrix): false
    // where it names none, or one whose file or parameters do not serve
    // (logged once). Any thread.
    bool textureOf(ClassType type, const std::wstring& styleId, SceneTexture& texture) const;
    // The texture of a material id itself (a material or a group's default).
    bool materialTexture(const std::wstring& materialId, SceneTexture& texture) const;
    static TileMeshGenerator::TextureProvider TextureProvider(std::shared_ptr<const FeatureStyleColors> colors);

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
    // The material a style draws a feature of `type` in (empty: none), and
    // what the style calls it; a style that cannot be read logs it. `quiet`
    // asks for the texture: nothing is logged (the colour has), and a facade
    // gives its default material.
    std::wstring materialIdOf(ClassType type, const std::wstring& styleId, const wchar_t*& role,
                              bool quiet = false) const;
    // The material style of an id (a group stands for its default), or null.
    const MaterialStyle* materialOf(const std::wstring& materialId) const;
    std::optional<SceneTexture> resolveTexture(const std::wstring& materialId) const;
    // The texture of a material id, resolved on first use; under m_mutex.
    const std::optional<SceneTexture>& textureEntry(const std::wstring& materialId) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    // By style and, for bridge styles, the part's class type (else -1).
    mutable std::map<std::pair<ClassType, std::wstring>, std::optional<Color>> m_colors;
    PathResolver m_resources;
    mutable std::map<std::wstring, std::optional<SceneTexture>> m_textures; // by material id
};

} // namespace kvon
