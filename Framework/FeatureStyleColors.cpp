/*
 * Finds the colour and the texture of a feature by following its style to a material and reading
 * that material. Provider and TextureProvider wrap a shared object in callables that lead to
 * colorOf and textureOf, and both of these use materialIdOf to pick the material. Colours are
 * cached by class and style, textures by material id, failures included. One mutex covers the
 * style cache and both maps: colorOf, textureOf and materialTexture lock it, while resolve,
 * materialIdOf, materialOf, materialColor, textureEntry and resolveTexture expect it to be held
 * already.
 */
#include "FeatureStyleColors.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_Image/ImageIO.h>
#include <Oriv_Visualization/MaterialTextures.h>
#include <Styles/BridgeStyle.h>
#include <Styles/CoverageStyle.h>
#include <Styles/FacadeStyle.h>
#include <Styles/FolderManager.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>

#include <QColor>
#include <QImage>

#include <utility>

namespace kvon {

namespace {

// Serves both as the track classification to look for and as the group entry to fall back on.
const wchar_t* const kFeatureColorsRoadway = L"Roadway";

// The material group entry of a street's roadway: the top of its first
// roadway track, else the entry named "Roadway".
std::wstring featureColorsRoadwayCategory(const StreetStyle& street)
{
    // A roadway track with an empty top category is passed over, so a later one can still supply
    // the name.
    for (const StreetStyle::Bucket& bucket : street.buckets)
        for (const StreetStyle::Track& track : bucket.tracks)
            if (track.classification == kFeatureColorsRoadway && !track.topCategory.empty())
                return track.topCategory;
    return kFeatureColorsRoadway;
}

} // namespace

FeatureStyleColors::FeatureStyleColors(const std::wstring& stylesFolder)
    : m_cache(std::make_unique<StyleCache>(stylesFolder))
{
    // A model's styles folder lies in its files folder, beside its resources.
    const std::wstring styles = CONTENT_STYLES_PATH;
    // The size is compared first because the subtraction is unsigned and would wrap for a shorter
    // path. A folder F followed by the styles path adds F followed by "content/Resources/"; a
    // folder with another ending, or the bare styles path, adds nothing.
    if (stylesFolder.size() > styles.size()
        && stylesFolder.compare(stylesFolder.size() - styles.size(), styles.size(), styles) == 0)
        m_resources.push(stylesFolder.substr(0, stylesFolder.size() - styles.size()) + L"content/Resources/");
    FolderManager::AddAssetLocations(m_resources);
}

FeatureStyleColors::~FeatureStyleColors() = default;

std::wstring FeatureStyleColors::ModelStylesFolder(const Database* database)
{
    // No database or no files path gives an empty string, not a styles path without its root.
    const std::wstring files = database ? database->FilesPath() : std::wstring();
    return files.empty() ? std::wstring() : files + CONTENT_STYLES_PATH;
}

TileMeshGenerator::ColorProvider FeatureStyleColors::Provider(std::shared_ptr<const FeatureStyleColors> colors)
{
    if (!colors)
        return nullptr;
    // The callable owns a share of the object, so the style cache and the maps live as long as the
    // provider does. Null colours give a null provider.
    return [colors = std::move(colors)](ClassType type, const std::wstring& styleId) {
        return colors->colorOf(type, styleId);
    };
}

Color FeatureStyleColors::colorOf(ClassType type, const std::wstring& styleId) const
{
    if (styleId.empty())
        return TileMeshGenerator::ClassColor(type);
    std::optional<Color> color;
    {
        // Resolving happens under the lock: other threads wait while styles or images are read,
        // and in return no two threads resolve the same key at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only a bridge's parts differ by class; other styles resolve once.
        const std::pair<ClassType, std::wstring> key(Bridge::IsComponentClassType(type, true) ? type : -1,
                                                     styleId);
        // Two classes that are not bridge parts share the key (-1, S) for style S, so the second
        // is a hit, while a deck and a pier get entries of their own. An empty result is stored
        // too, so an unreadable style is not tried and logged again for each feature.
        auto it = m_colors.find(key);
        if (it == m_colors.end())
            it = m_colors.emplace(key, resolve(type, styleId)).first;
        color = it->second;
    }
    return color ? *color : TileMeshGenerator::ClassColor(type);
}

std::optional<Color> FeatureStyleColors::resolve(ClassType type, const std::wstring& styleId) const
{
    // The word for the material in a log message; materialIdOf changes it to suit the kind of
    // style.
    const wchar_t* role = L"material";
    const std::wstring materialId = materialIdOf(type, styleId, role);
    return materialId.empty() ? std::nullopt : materialColor(materialId, styleId, role);
}

// Gives the id of the material that stands for the style, or an empty string. quiet does more than
// silence the log: a facade with default material M yields M when quiet, for its texture, and
// nothing otherwise, so that its colour stays the class's.
std::wstring FeatureStyleColors::materialIdOf(ClassType type, const std::wstring& styleId, const wchar_t*& role,
                                             bool quiet) const
{
    // The kind of the style is not known yet; the casts below find it out.
    const Style* style = m_cache->getStyle(styleId, StyleType(0), false);
    if (!style) {
        if (!quiet)
            KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\" cannot be read: its features keep their class colour");
        return {};
    }
    if (const auto* street = dynamic_cast<const StreetStyle*>(style)) {
        const auto* group = dynamic_cast<const MaterialGroupStyle*>(
            m_cache->getStyle(street->materialGroup, MaterialGroupStyle::GetType(), false));
        if (!group) {
            if (!quiet)
                KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its material group \"" << street->materialGroup
                                               << L"\" cannot be read: its features keep their class colour");
            return {};
        }
        role = L"roadway material";
        return group->getMaterial(featureColorsRoadwayCategory(*street));
    }
    if (const auto* coverage = dynamic_cast<const CoverageStyle*>(style)) {
        role = L"fill";
        // The fill may name a material or a group; materialOf accepts either.
        return coverage->fillStyle;
    }
    if (const auto* bridge = dynamic_cast<const BridgeStyle*>(style)) {
        const BridgeStyle::Categories& c = bridge->categories;
        // Points at the strings inside the style, so the map must not outlive this call. Girders
        // and girder groups share one entry.
        const std::map<ClassType, const std::wstring*> categories = {
            {ClassType_Deck, &c.deckOuter},         {ClassType_Girder, &c.girder},
            {ClassType_GirderGroup, &c.girder},     {ClassType_Pier, &c.pier},
            {ClassType_PierFoundation, &c.foundation}, {ClassType_Abutment, &c.abutment},
            {ClassType_Bearing, &c.bearing}};
        const auto category = categories.find(type);
        // A class without an entry, or with an empty one, is no error: it gets no material and
        // nothing is logged.
        if (category == categories.end() || category->second->empty())
            return {};
        const auto* group = dynamic_cast<const MaterialGroupStyle*>(
            m_cache->getStyle(bridge->materialGroup, MaterialGroupStyle::GetType(), false));
        if (!group) {
            if (!quiet)
                KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its material group \"" << bridge->materialGroup
                                               << L"\" cannot be read: its features keep their class colour");
            return {};
        }
        return group->getMaterial(*category->second);
    }
    // Such a style is its own answer; materialOf later replaces a group by its default material.
    if (dynamic_cast<const MaterialStyle*>(style) || dynamic_cast<const MaterialGroupStyle*>(style))
        return styleId;
    // A facade's walls and roof take its default material's texture; its
    // colour stays the class's (a facade has no single colour).
    if (const auto* facade = dynamic_cast<const FacadeStyle*>(style))
        return quiet ? facade->defaultMaterial : std::wstring();
    // Other kinds have no single material.
    return {};
}

const MaterialStyle* FeatureStyleColors::materialOf(const std::wstring& materialId) const
{
    // Follows one level only: group G with default material M gives M, but a default that is
    // itself a group fails the last cast and gives null.
    const Style* style = m_cache->getStyle(materialId, StyleType(0), false);
    // A group in place of a material stands for its default material.
    if (const auto* group = dynamic_cast<const MaterialGroupStyle*>(style))
        style = group->defaultMaterial.empty()
            ? nullptr
            : m_cache->getStyle(group->defaultMaterial, MaterialStyle::GetType(), false);
    return dynamic_cast<const MaterialStyle*>(style);
}

TileMeshGenerator::TextureProvider FeatureStyleColors::TextureProvider(std::shared_ptr<const FeatureStyleColors> colors)
{
    if (!colors)
        return nullptr;
    return [colors = std::move(colors)](ClassType type, const std::wstring& styleId, SceneTexture& texture) {
        return colors->textureOf(type, styleId, texture);
    };
}

bool FeatureStyleColors::textureOf(ClassType type, const std::wstring& styleId, SceneTexture& texture) const
{
    // Unlike the colour, a texture has no class default to fall back on.
    if (styleId.empty())
        return false;
    std::wstring materialId;
    {
        // The lock must end with this block, because materialTexture takes the same mutex, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The colour has logged what cannot be read.
        const wchar_t* role = L"texture";
        materialId = materialIdOf(type, styleId, role, true);
    }
    return materialTexture(materialId, texture);
}

bool FeatureStyleColors::materialTexture(const std::wstring& materialId, SceneTexture& texture) const
{
    if (materialId.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The reference points into the cache, so it is read while the lock is held.
    const std::optional<SceneTexture>& known = textureEntry(materialId);
    if (!known)
        return false;
    // Copies the path and matrix only; the caller's colour is left alone. On a false result the
    // caller's texture is not touched at all.
    texture.imagePath = known->imagePath;
    texture.matrix = known->matrix;
    return true;
}

// Call with the mutex held. A material without a usable texture is kept as an empty entry, so its
// image is not looked for again.
const std::optional<SceneTexture>& FeatureStyleColors::textureEntry(const std::wstring& materialId) const
{
    auto it = m_textures.find(materialId);
    if (it == m_textures.end())
        it = m_textures.emplace(materialId, resolveTexture(materialId)).first;
    return it->second;
}

std::optional<SceneTexture> FeatureStyleColors::resolveTexture(const std::wstring& materialId) const
{
    const MaterialStyle* material = materialOf(materialId);
    if (!material || !material->isTexture())
        return std::nullopt;
    SceneTexture texture;
    texture.imagePath = m_resources.resolve(material->uri);
    if (texture.imagePath.empty()) {
        if (MaterialTextures::FirstWarning(material->uri))
            KVON_LOG(Log::Warning, L"Material \"" << materialId << L"\": its texture \"" << material->uri
                                                  << L"\" is not among the resources: drawn in its feature's colour");
        return std::nullopt;
    }
    if (!material->texParams.valid()) {
        // The key joins material and texture, as size and placement belong to the material; a
        // missing file is keyed by its uri alone.
        if (MaterialTextures::FirstWarning(materialId + L"\n" + material->uri))
            KVON_LOG(Log::Warning, L"Material \"" << materialId
                                                  << L"\": its texture size or placement is not valid: drawn in its "
                                                     L"feature's colour");
        return std::nullopt;
    }
    texture.matrix = material->texParams.getTextureMatrix();
    // Where the texture is not drawn (far tiles drawn coarse), its mean colour;
    // an image that cannot be read is the renderer's to report.
    const QImage image = ImageIO::ReadCheckedFile(texture.imagePath);
    if (!image.isNull()) {
        // Scaling smoothly to a single pixel averages the image: half black and half white gives
        // about mid grey. The RGB32 format drops the alpha channel first.
        const QColor mean = image.convertToFormat(QImage::Format_RGB32)
                                .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .pixelColor(0, 0);
        // The alpha of 255 matters: materialColor takes a texture's colour only where alpha is
        // above zero.
        texture.color = Color(uint8_t(mean.red()), uint8_t(mean.green()), uint8_t(mean.blue()), 255);
    }
    // Returned even if the image could not be read, as the path and matrix still hold.
    return texture;
}

std::optional<Color> FeatureStyleColors::materialColor(const std::wstring& materialId, const std::wstring& styleId,
                                                       const wchar_t* role) const
{
    // No fill, or an empty mapping: nothing to colour with, not an error.
    if (materialId.empty())
        return std::nullopt;
    const MaterialStyle* material = materialOf(materialId);
    if (!material) {
        KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its " << role << L" \"" << materialId
                                           << L"\" cannot be read: its features keep their class colour");
        return std::nullopt;
    }
    // A texture stands in its mean colour where it is not drawn; effects and
    // textures that are not there have no plain colour.
    if (material->isTexture()) {
        // Goes to textureEntry and not to materialTexture, since colorOf already holds the lock
        // and materialTexture would take it again.
        const std::optional<SceneTexture>& texture = textureEntry(materialId);
        return texture && texture->color.a > 0 ? std::make_optional(texture->color) : std::nullopt;
    }
    // An empty result makes colorOf fall back to the class colour.
    if (!material->isColor())
        return std::nullopt;
    return material->diffuse();
}

} // namespace kvon
