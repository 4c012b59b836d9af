#include "DecorationPartModels.h"

#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/ModelMesh.h>
#include <Styles/StyleCache.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/ParametricPartMesher.h>
#include <Styles/parametric/SffMesh.h>

#include <QString>

namespace kvon {

namespace {

// The part families carry no colours of their own: concrete grey.
const Color kDecorationPartColor(0xB4, 0xB2, 0xAC, 0xFF);

} // namespace

DecorationPartModels::DecorationPartModels(const std::wstring& stylesFolder,
                                           std::shared_ptr<const ParametricPartMesher> mesher)
    : m_cache(std::make_unique<StyleCache>(stylesFolder)), m_mesher(std::move(mesher))
{
    m_loader = m_cache->createLockingDefinitionLoader(m_mutex);
}

DecorationPartModels::~DecorationPartModels() = default;

bool DecorationPartModels::Load(ComponentModel::IDefinitionTemplateLoader& loader, const std::wstring& decorationStyle,
                                ComponentModel::DecorationInfo& info)
{
    // A model style fills no size: only parts are taken here.
    if (loader.loadDecoration(decorationStyle, std::string(), &info))
        return !info.partSizeId.empty();
    const size_t slash = decorationStyle.find_last_of(L'/');
    if (slash == std::wstring::npos || slash == 0 || slash + 1 == decorationStyle.size())
        return false;
    info = ComponentModel::DecorationInfo();
    const std::string size = QString::fromStdWString(decorationStyle.substr(slash + 1)).toStdString();
    return loader.loadDecoration(decorationStyle.substr(0, slash), size, &info) && !info.partSizeId.empty();
}

bool DecorationPartModels::placedModel(const std::wstring& decorationStyle,
                                       TileMeshGenerator::PlacedModel& placed) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto known = m_models.find(decorationStyle);
        if (known != m_models.end()) {
            placed = known->second.placed;
            return known->second.part;
        }
    }
    Resolved resolved;
    ComponentModel::DecorationInfo info;
    if (m_loader && m_mesher && Load(*m_loader, decorationStyle, info)) {
        resolved.part = true;
        Dom params = Dom::Object();
        for (const auto& [name, value] : info.parameters)
            params[QString::fromStdWString(name).toStdString()] = value;
        const std::shared_ptr<const SffMesh> generated =
            m_mesher->familyMesh(ParametricPartCatalog::CatalogManager::S_DECORATION_CONTENT_DOMAIN, info.decorationId,
                                 QString::fromStdString(info.partSizeId).toStdWString(), params);
        if (generated && !generated->indices.empty()) {
            ModelMesh mesh;
            for (const Vec3f& p : generated->positions) {
                mesh.positions.emplace_back(p.x, p.y, p.z);
                mesh.bounds.extend(mesh.positions.back());
            }
            mesh.colors.assign(mesh.positions.size(), kDecorationPartColor);
            mesh.indices = generated->indices;
            resolved.placed.model = InstanceModel::FromModelMesh(mesh, 0.0, 0);
        }
        resolved.placed.placement = Mat4d::identity();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const Resolved& kept = m_models.emplace(decorationStyle, std::move(resolved)).first->second;
    placed = kept.placed;
    return kept.part;
}

TileMeshGenerator::PlacedModelProvider DecorationPartModels::Provider(std::shared_ptr<const DecorationPartModels> parts,
                                                                      TileMeshGenerator::PlacedModelProvider first)
{
    return [parts = std::move(parts), first = std::move(first)](ClassType type, const std::wstring& styleId,
                                                                TileMeshGenerator::PlacedModel& placed) {
        return (first && first(type, styleId, placed)) || (parts && parts->placedModel(styleId, placed));
    };
}

} // namespace kvon
