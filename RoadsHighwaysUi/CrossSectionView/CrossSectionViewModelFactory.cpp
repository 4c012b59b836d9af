#include "CrossSectionViewModelFactory.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Framework/Tools/DrawTools/GradingZoneInfo.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/GradingData.h>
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
    // A road that keeps its own components is drawn from them (zones,
    // tapers, materials), as the 3-D view draws it; else from its style.
    const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road.getRoadGeometry();
    auto components = std::make_shared<ComponentModel::ComponentRoadModel>();
    if (!db || !road.isComponentRoad() || !geometry
        || !ComponentModel::ComponentRoadStore::loadKept(db, road.id().featureID, *components)
        || components->zones().empty())
        return makeCrossSectionViewModel(road, styles);
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    auto model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
        0.0, geometry->getLength(),
        [toolkit, components](double station, vrex::api::ComponentModel::AssemblyCrossSection& section) {
            const size_t zone = components->zoneAt(station);
            if (zone == ComponentModel::ComponentRoadModel::npos)
                return false;
            vrex::api::ComponentModel::Assembly assembly;
            return components->drawnAssemblyAt(zone, station, assembly)
                   && toolkit.computeCrossSection(assembly, station, section);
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
    model.setGradingSource([weak](double station, RoadViewModels::CrossSectionViewModel::Grading& left,
                                  RoadViewModels::CrossSectionViewModel::Grading& right) {
        const auto locked = weak.lock();
        const auto zones = locked ? locked->zoneReader() : nullptr;
        if (!zones)
            return false;
        // Side A lies right of the road, side B left.
        gradingOfSide(*zones, 0, station, right);
        gradingOfSide(*zones, 1, station, left);
        return true;
    });
}

void gradingOfSide(const ModelCore::IZoneReader& zones, int sideIndex, double station,
                   RoadViewModels::CrossSectionViewModel::Grading& grading)
{
    const std::wstring& property = GradingZoneInfo::sideProperty(sideIndex);
    Dom value;
    const int64_t zone = zones.zoneIndexAtStation(property, station);
    GradingData data;
    if (zone < 0 || !zones.zoneValue(property, zone, value) || !data.from(value))
        data = GradingData::defaultGradingData();
    const std::shared_ptr<GradingComponent> component = data.gradingComponent();
    // As the graded terrain reads it: a sloped kind runs at its slopes,
    // any other ties back to the ground at its limit.
    grading = RoadViewModels::CrossSectionViewModel::Grading();
    grading.limit = component ? component->gradingLimit() : data.getGradingLimit();
    if (const auto* sloped = dynamic_cast<const SlopedGrading*>(component.get())) {
        grading.cutSlope = sloped->cutSlope();
        grading.fillSlope = sloped->fillSlope();
    } else {
        grading.tiedAtLimit = true;
    }
}

} // namespace kvon
