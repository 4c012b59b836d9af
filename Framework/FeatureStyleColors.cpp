#include "FeatureStyleColors.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Styles/BridgeStyle.h>
#include <Styles/CoverageStyle.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>

#include <utility>

namespace kvon {

namespace {

const wchar_t* const kFeatureColorsRoadway = L"Roadway";

// The material group entry of a street's roadway: the top of its first
// roadway track, else the entry named "Roadway".
std::wstring featureColorsRoadwayCategory(const StreetStyle& street)
{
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
}

FeatureStyleColors::~FeatureStyleColors() = default;

std::wstring FeatureStyleColors::ModelStylesFolder(const Database* database)
{
    const std::wstring files = database ? database->FilesPath() : std::wstring();
    return files.empty() ? std::wstring() : files + CONTENT_STYLES_PATH;
}

TileMeshGenerator::ColorProvider FeatureStyleColors::Provider(std::shared_ptr<const FeatureStyleColors> colors)
{
    if (!colors)
        return nullptr;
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
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only a bridge's parts differ by class; other styles resolve once.
        const std::pair<ClassType, std::wstring> key(Bridge::IsComponentClassType(type, true) ? type : -1,
                                                     styleId);
        auto it = m_colors.find(key);
        if (it == m_colors.end())
            it = m_colors.emplace(key, resolve(type, styleId)).first;
        color = it->second;
    }
    return color ? *color : TileMeshGenerator::ClassColor(type);
}

std::optional<Color> FeatureStyleColors::resolve(ClassType type, const std::wstring& styleId) const
{
    const Style* style = m_cache->getStyle(styleId, StyleType(0), false);
    if (!style) {
        KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\" cannot be read: its features keep their class colour");
        return std::nullopt;
    }
    if (const auto* street = dynamic_cast<const StreetStyle*>(style)) {
        const auto* group = dynamic_cast<const MaterialGroupStyle*>(
            m_cache->getStyle(street->materialGroup, MaterialGroupStyle::GetType(), false));
        if (!group) {
            KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its material group \"" << street->materialGroup
                                               << L"\" cannot be read: its features keep their class colour");
            return std::nullopt;
        }
        return materialColor(group->getMaterial(featureColorsRoadwayCategory(*street)), styleId,
                             L"roadway material");
    }
    if (const auto* coverage = dynamic_cast<const CoverageStyle*>(style))
        return materialColor(coverage->fillStyle, styleId, L"fill");
    if (const auto* bridge = dynamic_cast<const BridgeStyle*>(style)) {
        const BridgeStyle::Categories& c = bridge->categories;
        const std::map<ClassType, const std::wstring*> categories = {
            {ClassType_Deck, &c.deckOuter},         {ClassType_Girder, &c.girder},
            {ClassType_GirderGroup, &c.girder},     {ClassType_Pier, &c.pier},
            {ClassType_PierFoundation, &c.foundation}, {ClassType_Abutment, &c.abutment},
            {ClassType_Bearing, &c.bearing}};
        const auto category = categories.find(type);
        if (category == categories.end() || category->second->empty())
            return std::nullopt;
        const auto* group = dynamic_cast<const MaterialGroupStyle*>(
            m_cache->getStyle(bridge->materialGroup, MaterialGroupStyle::GetType(), false));
        if (!group) {
            KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its material group \"" << bridge->materialGroup
                                               << L"\" cannot be read: its features keep their class colour");
            return std::nullopt;
        }
        return materialColor(group->getMaterial(*category->second), styleId, L"material");
    }
    if (dynamic_cast<const MaterialStyle*>(style) || dynamic_cast<const MaterialGroupStyle*>(style))
        return materialColor(styleId, styleId, L"material");
    // Other kinds have no single colour.
    return std::nullopt;
}

std::optional<Color> FeatureStyleColors::materialColor(const std::wstring& materialId, const std::wstring& styleId,
                                                       const wchar_t* role) const
{
    // No fill, or an empty mapping: nothing to colour with, not an error.
    if (materialId.empty())
        return std::nullopt;
    const Style* style = m_cache->getStyle(materialId, StyleType(0), false);
    // A group in place of a material stands for its default material.
    if (const auto* group = dynamic_cast<const MaterialGroupStyle*>(style))
        style = group->defaultMaterial.empty()
            ? nullptr
            : m_cache->getStyle(group->defaultMaterial, MaterialStyle::GetType(), false);
    const auto* material = dynamic_cast<const MaterialStyle*>(style);
    if (!material) {
        KVON_LOG(Log::Warning, L"Style \"" << styleId << L"\": its " << role << L" \"" << materialId
                                           << L"\" cannot be read: its features keep their class colour");
        return std::nullopt;
    }
    // Textures and effects have no plain colour.
    if (!material->isColor())
        return std::nullopt;
    return material->diffuse();
}

} // namespace kvon
