#include "CrossSectionViewModelFactory.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

namespace kvon {

std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeCrossSectionViewModel(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles)
{
    using ComponentModel::AssemblyStyle;
    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road.getStyleProvider();
    const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road.getRoadGeometry();
    if (!road.isComponentRoad() || !provider || !geometry)
        return nullptr;
    const std::wstring styleId = provider->getStyleName();
    std::shared_ptr<const AssemblyStyle> assembly;
    if (StyleCache::IsInstancedStyle(styleId))
        assembly = AssemblyStyle::AssemblyStyleFromInstancedStyle(styleId);
    else if (const auto* style = dynamic_cast<const AssemblyStyle*>(styles.getStyle(styleId, AssemblyStyle::GetType(), false)))
        assembly = std::make_shared<AssemblyStyle>(*style);
    if (!assembly)
        return nullptr;
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    auto model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
        0.0, geometry->getLength(),
        [toolkit, assembly](double station, vrex::api::ComponentModel::AssemblyCrossSection& section) {
            return toolkit.computeCrossSection(assembly->assembly(), station, section);
        });
    model->setSuperelevation(road.superelevation());
    return model;
}

std::shared_ptr<RoadViewModels::CrossSectionViewModel>
makeCrossSectionViewModel(const ModelCore::IRoadModel& road, const StyleManager& styles, const Database* db)
{
    if (auto model = makeCrossSectionViewModel(road, styles))
        return model;
    const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road.getRoadGeometry();
    ComponentModel::ComponentRoadModel components;
    if (!db || !road.isComponentRoad() || !geometry
        || !ComponentModel::ComponentRoadStore::load(db, road.id().featureID, Dom(), components))
        return nullptr;
    // One assembly per zone, made once; at a seam the later zone holds.
    struct Zone {
        double start, end;
        std::shared_ptr<ComponentModel::AssemblyStyle> assembly;
    };
    std::vector<Zone> zones;
    for (const ComponentModel::ComponentZone& zone : components.zones()) {
        if (!zone.references.isArray() || zone.references.size() == 0)
            continue;
        Dom body = Dom::Object();
        body["styleType"] = "Component";
        body["references"] = zone.references;
        auto assembly = std::make_shared<ComponentModel::AssemblyStyle>();
        if (assembly->from(body))
            zones.push_back({zone.start, zone.end, std::move(assembly)});
    }
    if (zones.empty())
        return nullptr;
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    auto model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
        0.0, geometry->getLength(),
        [toolkit, zones](double station, vrex::api::ComponentModel::AssemblyCrossSection& section) {
            for (auto it = zones.rbegin(); it != zones.rend(); ++it)
                if (station >= it->start && station <= it->end)
                    return toolkit.computeCrossSection(it->assembly->assembly(), station, section);
            return false;
        });
    model->setSuperelevation(road.superelevation());
    return model;
}

void placeCrossSectionsOnRoad(RoadViewModels::CrossSectionViewModel& model,
                              const std::shared_ptr<const ModelCore::IRoadModel>& road,
                              RoadViewModels::CrossSectionViewModel::GroundSource ground)
{
    const std::weak_ptr<const ModelCore::IRoadModel> weak = road;
    auto frame = [weak](double station, RoadViewModels::CrossSectionViewModel::Frame& out) {
        const auto locked = weak.lock();
        const auto geometry = locked ? locked->getRoadGeometry() : nullptr;
        Vec3d at;
        if (!geometry || !locked->centrelinePoint(station, at))
            return false;
        // The direction over a metre around the station, inside the road.
        const double length = geometry->getLength();
        Vec3d before;
        Vec3d after;
        if (!locked->centrelinePoint(std::max(0.0, station - 0.5), before)
            || !locked->centrelinePoint(std::min(length, station + 0.5), after))
            return false;
        out.x = at.x;
        out.y = at.y;
        out.z = at.z;
        out.dirX = after.x - before.x;
        out.dirY = after.y - before.y;
        return true;
    };
    model.setPlacement(std::move(frame), std::move(ground));
}

} // namespace kvon
