/*
 * Builds the view model behind the cross-section view and connects it to a road through callbacks.
 * makeCrossSectionViewModel() supplies the sections themselves; placeCrossSectionsOnRoad() adds
 * position, ground and grading and then calls placeCrossSectionsInModel(), which adds water and
 * roundabouts and can also be used alone. Apart from the caller's ground source, the placement
 * callbacks hold the road weakly and look up its data at each call, so they neither keep the road
 * alive nor hold on to old values.
 */
#include "CrossSectionViewModelFactory.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/WaterBodies.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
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
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/GradingData.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

namespace kvon {

namespace {

std::shared_ptr<RoadViewModels::CrossSectionViewModel> sectionViewModel(const ModelCore::IRoadModel& road,
                                                                        const StyleManager& styles, const Database* db)
{
    const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road.getRoadGeometry();
    // Null without a geometry or a section source; the early return that follows also guarantees a
    // geometry for getLength() below.
    const auto source = geometry ? ComponentRoadSectionSource::ForRoad(road, styles, db) : nullptr;
    if (!source)
        return nullptr;
    // Stations run from 0 to the road's length. The callback shares ownership of source, which
    // would otherwise end with this function.
    auto model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
        0.0, geometry->getLength(), [source](double station, vrex::api::ComponentModel::AssemblyCrossSection& section) {
            return source->sectionAt(station, section);
        });
    model->setSuperelevation(road.superelevation());
    return model;
}

} // namespace

std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeCrossSectionViewModel(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles)
{
    // No database goes to the section source in this variant.
    return sectionViewModel(road, styles, nullptr);
}

std::shared_ptr<RoadViewModels::CrossSectionViewModel>
makeCrossSectionViewModel(const ModelCore::IRoadModel& road, const StyleManager& styles, const Database* db)
{
    // A road that keeps its own components is drawn from them (zones,
    // tapers, materials), as the 3-D view draws it; else from its style.
    return sectionViewModel(road, styles, db);
}

void placeCrossSectionsOnRoad(RoadViewModels::CrossSectionViewModel& model,
                              const std::shared_ptr<const ModelCore::IRoadModel>& road,
                              RoadViewModels::CrossSectionViewModel::GroundSource ground)
{
    // A null road is accepted: the weak pointer then never locks, and the frame and grading
    // callbacks return false.
    const std::weak_ptr<const ModelCore::IRoadModel> weak = road;
    // Returning false means no frame: the road is gone, has no geometry, or has no centreline
    // point at a station needed here.
    auto frame = [weak](double station, RoadViewModels::CrossSectionViewModel::Frame& out) {
        const auto locked = weak.lock();
        const auto geometry = locked ? locked->getRoadGeometry() : nullptr;
        Vec3d at;
        if (!geometry || !locked->centrelinePoint(station, at))
            return false;
        // The direction over a metre around the station, inside the road.
        const double length = geometry->getLength();
        // On a road 100 long, station 50 takes the points at 49.5 and 50.5, station 0.2 those at 0
        // and 0.7. The difference is not normalised, so its length shrinks towards the ends.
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
        // Without a road or zone reader neither side is touched.
        const auto locked = weak.lock();
        const auto zones = locked ? locked->zoneReader() : nullptr;
        if (!zones)
            return false;
        // Side A lies right of the road, side B left.
        gradingOfSide(*zones, 0, station, right);
        gradingOfSide(*zones, 1, station, left);
        return true;
    });
    placeCrossSectionsInModel(model, road);
}

void placeCrossSectionsInModel(RoadViewModels::CrossSectionViewModel& model,
                               const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    const std::weak_ptr<const ModelCore::IRoadModel> weak = road;
    // Read afresh for each section, so an edited water area or junction
    // shows at the next refresh; a closed model reads as none.
    const auto database = [weak]() -> const Database* {
        const auto locked = weak.lock();
        return locked ? ModelCore::CacheManager::DatabaseFromContext(locked->context()) : nullptr;
    };
    model.setWaterSource([database] { return WaterBody::Read(database()); });
    model.setRoundaboutSource([weak, database](double station) {
        const auto locked = weak.lock();
        const Database* db = database();
        if (!locked || !db)
            return false;
        // Junctions name the road by its row, not by its design definition,
        // and their stretches run from the road's first point.
        const ClassFeatureID id =
            DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, locked->id());
        DatabaseTable row(db, id.classID);
        // queryID() is reached only when the class has a table, and the extent is read while the
        // row is still current, before endQuery().
        BBox2d extent = row.getTableDef() && row.queryID(id.featureID) ? row.getExtent() : BBox2d();
        row.endQuery();
        const auto horizontal = locked->horizontalGeometry();
        const double start = horizontal ? horizontal->getStartStation() : 0.0;
        // A road without a row of its own yet reaches as far as its centreline.
        if (!extent.isValid() && horizontal)
            if (const auto line = locked->getStationRangeGeometry(start, horizontal->getEndStation(), 0))
                extent = line->GetBBox2d();
        // from and to count from the road's first point: with start 100, a stretch of 20 to 35
        // covers stations 120 to 135. Both ends belong to it, and 1e-9 absorbs rounding in the
        // sums.
        for (const auto& [from, to] : JunctionCutBacks::ForRoad(db, id, extent, 1))
            if (station >= start + from - 1e-9 && station <= start + to + 1e-9)
                return true;
        return false;
    });
}

void gradingOfSide(const ModelCore::IZoneReader& zones, int sideIndex, double station,
                   RoadViewModels::CrossSectionViewModel::Grading& grading)
{
    const std::wstring& property = GradingZoneInfo::sideProperty(sideIndex);
    Dom value;
    const int64_t zone = zones.zoneIndexAtStation(property, station);
    GradingData data;
    // No zone at the station, no value in it or an unreadable value all lead to the defaults;
    // assigning a whole object also discards what a failed from() may have filled in.
    if (zone < 0 || !zones.zoneValue(property, zone, value) || !data.from(value))
        data = GradingData::defaultGradingData();
    const std::shared_ptr<GradingComponent> component = data.gradingComponent();
    // As the graded terrain reads it: a sloped kind runs at its slopes,
    // any other ties back to the ground at its limit.
    grading = RoadViewModels::CrossSectionViewModel::Grading();
    // The component's own limit goes before the one in data. The reset just above matters because
    // grading is the caller's object and could still hold slopes from another station.
    grading.limit = component ? component->gradingLimit() : data.getGradingLimit();
    // The cast yields null for a null component too, so a side without a component is tied at its
    // limit as well.
    if (const auto* sloped = dynamic_cast<const SlopedGrading*>(component.get())) {
        grading.cutSlope = sloped->cutSlope();
        grading.fillSlope = sloped->fillSlope();
    } else {
        grading.tiedAtLimit = true;
    }
}

} // namespace kvon
