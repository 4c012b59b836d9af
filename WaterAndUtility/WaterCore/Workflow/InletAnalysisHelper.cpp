#include "InletAnalysisHelper.h"

#include "CompositeInletCatchmentProvider.h"
#include "InletDataHelper.h"

#include <WaterAndUtility/WaterCore/DrainageGeometry/DrainageGeometryUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/ComponentRoadDrainageHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/SuperelevatedSections.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Utils/BufferPolygon.h>
#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>
#include <WaterAndUtility/WaterCore/Utils/UtilHelper.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProvider.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProviderFactory.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StyleManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_TransportationModel/VerticalUtils.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <limits>

namespace kvon {

namespace {

using ModelCore::CacheManager;
using ModelCore::ModelWater::IDrainageConnectorModelInfo;
using WaterModelAPI::DrainageDesignUtils::TransformUtils;
namespace RoadUtils = WaterCore::RoadUtils;

// Once per road and process: the analyses of a run ask for each catchment.
void noteRoadWithoutLanes(const Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& model,
                          const ClassFeatureID& road)
{
    static std::mutex mutex;
    static std::set<std::wstring> noted;
    const std::wstring key = (db ? db->FileName() : std::wstring()) + L"|" + std::to_wstring(road.classID) + L":"
                             + std::to_wstring(road.featureID);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!noted.insert(key).second)
            return;
    }
    std::wstring name = model ? model->featureAttribute(ModelCore::FeatureAttribute::Name) : std::wstring();
    if (name.empty())
        name = L"Road " + std::to_wstring(road.featureID);
    KVON_LOG(Log::Warning, L"The road \"" << name
                               << L"\" lists no lanes in its cross section: its inlets' allowable spread takes "
                                  L"half the road's width as the lane width");
}

bool sameStation(double a, double b)
{
    return (a - b) * (a - b) <= 1e-8;
}

std::shared_ptr<const IDrainageConnectorModelInfo> connectorOf(const Database* db, const ClassFeatureID& id)
{
    if (!db || !id.isValid())
        return nullptr;
    return CacheManager::Instance()->getFeatureAs<IDrainageConnectorModelInfo>(CacheManager::GenerateContext(db), id);
}

bool firstPoint(const GeometryBuffer& geometry, Vec3d& point)
{
    if (geometry.point_count() == 0)
        return false;
    point = geometry.GetPoint(0);
    return true;
}

// The profile's height at a station; false without a profile there.
bool profileElevation(const ModelCore::IRoadModel& road, double station, double& elevation)
{
    const auto profile = road.getProfileManip();
    return profile && profile->hasProfile() && profile->getElevationAtStationEx(station, elevation);
}

// (signed offset, station, found) of a model point on the road's alignment.
std::tuple<double, double, bool> roadStationOffset(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                   const Vec3d& point)
{
    const auto alignment = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation at;
    if (!alignment || !alignment->getGeomDataNearPoint(Vec3d(point.x, point.y, 0.0), at))
        return {0.0, 0.0, false};
    const Vec3d toPoint(point.x - at.point.x, point.y - at.point.y, 0.0);
    const double side = at.direction.x * toPoint.y - at.direction.y * toPoint.x;
    const double distance = std::hypot(toPoint.x, toPoint.y);
    return {side > 0.0 ? -distance : distance, at.station, true};
}

// A closed polygon of the lines' points: `first` in order, `second` backwards.
std::shared_ptr<GeometryBuffer> ringOf(const GeometryBuffer& first, const GeometryBuffer& second)
{
    auto ring = std::make_shared<GeometryBuffer>(static_cast<int>(first.point_count() + second.point_count() + 1),
                                                 GeometryBuffer::Dim_XYZ, false);
    ring->SetGeometryType(GeometryBuffer::GT_Polygon);
    for (size_t i = 0; i < first.point_count(); ++i)
        ring->AddPoint(i == 0, first.GetPoint(i));
    for (size_t i = second.point_count(); i-- > 0;)
        ring->AddPoint(false, second.GetPoint(i));
    ring->Close();
    return ring;
}

// The working frame of the last road asked, while that road object lives.
// The frame only moves the origin to the road's reference point, so an
// in-place edit of the road leaves it as good a frame as before; it saves
// reading the road's whole definition for every inlet analysed.
std::shared_ptr<LocalCSTransforms> workingFrameOf(const Database* db,
                                                  const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    static std::mutex mutex;
    static std::weak_ptr<const ModelCore::IRoadModel> lastRoad;
    static const Database* lastDb = nullptr;
    static std::shared_ptr<LocalCSTransforms> lastFrame;
    if (!db || !road)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const bool same = !lastRoad.expired() && !lastRoad.owner_before(road) && !road.owner_before(lastRoad);
        if (same && lastDb == db && lastFrame)
            return lastFrame;
    }
    std::shared_ptr<LocalCSTransforms> frame;
    if (!ConstraintUtils::getWorkingCSForConstraints(db, road->id(), frame) || !frame)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    lastRoad = road;
    lastDb = db;
    lastFrame = frame;
    return frame;
}

StyleManager* styleManager()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return services ? services->stylePreviewManager() : nullptr;
}

} // namespace

InletAnalysisRoadHelper::InletAnalysisRoadHelper(api::CoreModel* model, const std::shared_ptr<InletAnalysisRule>& rule,
                                                 const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                 const std::shared_ptr<RoadData>& roadData,
                                                 const std::shared_ptr<RoadLineProvider>& roadLines,
                                                 const std::vector<RoadLocation>& highLowPoints)
    : m_db(model ? model->Db() : nullptr),
      m_model(model),
      m_rule(rule),
      m_road(road),
      m_roadLines(roadLines),
      m_roadData(roadData),
      m_highLowPoints(highLowPoints)
{
    if (model)
        m_inletDataHelper = std::make_shared<InletDataHelper>(model);
    // The provider makes the rule when none is given; the catchment takes
    // its design values from the same rule.
    m_catchmentProvider = std::make_shared<CompositeInletCatchmentProvider>(model, rule);
    if (!m_rule)
        m_rule = m_catchmentProvider->rule();
    if (m_road) {
        m_localTransforms = workingFrameOf(m_db, m_road);
        updateRoadWidthSolver();
    }
}

InletAnalysisRoadHelper::~InletAnalysisRoadHelper() = default;

void InletAnalysisRoadHelper::setInletOffsets(double insertionOffset, double gutterOffset)
{
    m_inletLocation.insertionOffset = insertionOffset;
    m_inletLocation.gutterOffset = gutterOffset;
}

bool InletAnalysisRoadHelper::FindRoadByFeature(api::CoreModel* model, const ClassFeatureID& feature,
                                                std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    const Database* db = model ? model->Db() : nullptr;
    if (!db || !feature.isValid())
        return false;
    DatabaseTable rows(db, feature.classID);
    GeometryBuffer geometry;
    Vec3d point;
    if (!rows.isValid() || !rows.queryID(feature.featureID) || !rows.getGeometryBuffer(geometry)
        || !firstPoint(geometry, point))
        return false;
    return FindRoadByPoint(model, point, road);
}

bool InletAnalysisRoadHelper::FindRoadByPoint(api::CoreModel* model, const Vec3d& point,
                                              std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return false;
    const auto cs = TransformUtils::CreateLocalCS(db, point);
    if (!cs) {
        KVON_LOG(Log::Error, "Cannot create local CS for the specified point");
        return false;
    }
    GeometryBuffer box(5, GeometryBuffer::Dim_XYZ, false);
    box.SetGeometryType(GeometryBuffer::GT_Polygon);
    const double corners[4][2] = {{-24, -24}, {24, -24}, {24, 24}, {-24, 24}};
    for (int i = 0; i < 4; ++i)
        box.AddPoint(i == 0, cs->local2WorldPoint(Vec3d(corners[i][0], corners[i][1], 0.0)));
    box.Close();

    std::vector<ClassFeatureID> candidates;
    // Design roads and the component roads made of them.
    std::vector<ClassID> roadClasses = db->GetClassIDs(ClassType_Road);
    for (ClassType type = ClassType_ComponentRoadFirst; type <= ClassType_ComponentRoadLast; ++type)
        for (const ClassID cls : db->GetClassIDs(type))
            roadClasses.push_back(cls);
    for (const ClassID cls : db->GetClassIDs(ClassType_ComponentRoad))
        roadClasses.push_back(cls);
    for (const ClassID cls : roadClasses) {
        DatabaseTable rows(db, cls);
        if (!rows.isValid() || !rows.querySequential(CityObject::CreateFilter(DatabaseTable::_Geometry(), box, 4)))
            continue;
        while (rows.readNext()) {
            ClassFeatureID designRoad;
            if (VerticalUtils::IsDesignRoadFragment(db, rows.getClassFeatureID(), designRoad))
                candidates.push_back(designRoad);
        }
        rows.endQuery();
    }
    const Vec3d local = cs->world2LocalPoint(point);
    std::vector<ClassFeatureID> kept;
    for (const ClassFeatureID& candidate : candidates) {
        GeometryBuffer outline;
        if (!RoadLineProviderFactory::getDesignRoadBufferBoundary(db, candidate, outline))
            continue;
        TransformUtils::world2Local(*cs, outline);
        if (UtilHelper::WithinReachOfRing(outline, local.x, local.y, 2.0))
            kept.push_back(candidate);
    }
    KVON_LOG(Log::Debug, "Number of roads found: " << static_cast<int>(kept.size()));

    const int64_t ctx = CacheManager::GenerateContext(db);
    std::shared_ptr<const ModelCore::IRoadModel> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const ClassFeatureID& id : kept) {
        const std::shared_ptr<const ModelCore::IRoadModel> candidate =
            CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, id);
        if (!candidate)
            continue;
        double distance = std::numeric_limits<double>::max();
        const auto [offset, station, found] = roadStationOffset(candidate, point);
        (void)offset;
        double elevation = 0.0;
        if (found && profileElevation(*candidate, station, elevation))
            distance = std::fabs(point.z - elevation);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best) {
        KVON_LOG(Log::Debug, "Cannot find a road according to the specified point");
        return false;
    }
    road = best;
    return true;
}

void InletAnalysisRoadHelper::initRoadLineData(api::CoreModel* model, const ClassFeatureID& road,
                                               std::shared_ptr<RoadData>& roadData,
                                               std::shared_ptr<RoadLineProvider>& roadLines, double& laneWidth)
{
    if (!roadData)
        roadData = RoadDataFactory::instance()->createRoadData(model ? model->Db() : nullptr, road);
    if (!roadData)
        return;
    if (!roadLines)
        roadLines = RoadLineProviderFactory::instance()->createRoadLineProvider(roadData, 10.0, RoadLineOptions(), 2);
    if (!roadLines)
        return;
    // The first lane of the right side, else of the left.
    int side = 0;
    if (roadData->getLaneCount(1) >= 1)
        side = 1;
    else if (roadData->getLaneCount(-1) > 0)
        side = -1;
    double start = 0.0, end = 1.0;
    if (side == 0 || !roadData->getLaneOffsets(side, 0, start, end)) {
        // A road whose cross section lists no lanes (a street of tracks, or
        // no lane provider in the process) is no fault: the allowable spread
        // takes its lanes at the inlet's station, else half the road's width
        // as its one lane a side. Every catchment of a run asks again, so it
        // is said once per road.
        noteRoadWithoutLanes(model ? model->Db() : nullptr, roadData->road(), road);
        return;
    }
    const double width = std::fabs(end - start);
    if (width > 0.0)
        laneWidth = width;
}

bool InletAnalysisRoadHelper::findRoad(api::CoreModel* model, const ClassFeatureID& inlet)
{
    if (!FindRoadByFeature(model, inlet, m_road))
        return false;
    m_localTransforms = workingFrameOf(model->Db(), m_road);
    if (!m_localTransforms)
        return false;
    return updateRoadWidthSolver();
}

bool InletAnalysisRoadHelper::setRoad(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    if (!model || !road || !m_db)
        return false;
    // The same road object is the same definition: its frame stands.
    if (road != m_road || !m_localTransforms)
        m_localTransforms = workingFrameOf(m_db, road);
    const bool same = road == m_road;
    m_road = road;
    return same || updateRoadWidthSolver();
}

bool InletAnalysisRoadHelper::setRoad(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                      const std::shared_ptr<RoadLineProvider>& roadLines)
{
    if (!roadLines)
        return false;
    m_roadLines = roadLines;
    return setRoad(model, road);
}

bool InletAnalysisRoadHelper::initRoad(api::CoreModel* model, const ClassFeatureID& inlet,
                                       const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                       std::shared_ptr<RoadData>& roadData,
                                       const std::shared_ptr<RoadLineProvider>& roadLines)
{
    if (!model || !m_db || !inlet.isValid())
        return false;
    m_roadLines = roadLines;
    if (roadData)
        m_roadData = roadData;
    const bool ok = road && roadLines ? setRoad(model, road) : findRoad(model, inlet);
    if (!ok)
        return false;
    // The data the width solver was taken from serves the lines too.
    if (!roadData && m_roadData && ownsRoadData(m_roadData))
        roadData = m_roadData;
    initRoadLineData(model, m_road->id(), roadData, m_roadLines, m_laneWidth);
    if (roadData)
        m_roadData = roadData;
    return roadData && m_roadLines;
}

bool InletAnalysisRoadHelper::updateRoadWidthSolver()
{
    if (!m_road || !m_db)
        return false;
    m_roadStyleName.clear();
    // Road data of this road already made has its width solver: making it
    // again lays out the road's cross sections again.
    if (!m_roadData || !ownsRoadData(m_roadData))
        m_roadData = RoadDataFactory::instance()->createRoadData(m_db, m_road->id());
    if (!m_roadData || !m_roadData->widthSolver())
        return false;
    m_widthSolver = m_roadData->widthSolver();
    const auto style = m_road->getStyleProvider();
    m_roadStyleName = style ? style->getStyleName() : std::wstring();
    return true;
}

bool InletAnalysisRoadHelper::ownsRoadData(const std::shared_ptr<RoadData>& data) const
{
    return data && m_road && (data->road() == m_road || data->id() == m_road->id());
}

void InletAnalysisRoadHelper::useAnalysisManagers(const std::shared_ptr<analysis::InletAnalysisManager>& inlets)
{
    if (m_catchmentProvider)
        m_catchmentProvider->useManagers(inlets);
}

void InletAnalysisRoadHelper::shareRoad(const InletAnalysisRoadHelper& other)
{
    m_road = other.m_road;
    m_roadLines = other.m_roadLines;
    m_roadData = other.m_roadData;
    m_laneWidth = other.m_laneWidth;
    m_highLowPoints = other.m_highLowPoints;
    m_localTransforms = other.m_localTransforms;
    m_widthSolver = other.m_widthSolver;
    m_roadStyleName = other.m_roadStyleName;
    m_componentRoadOf = other.m_componentRoadOf;
    m_isComponentRoad = other.m_isComponentRoad;
}

bool InletAnalysisRoadHelper::updateLocalTransforms(const Database* db, const std::wstring& definitionGuid)
{
    std::shared_ptr<LocalCSTransforms> cs;
    if (!ConstraintUtils::getWorkingCSForConstraints(db, definitionGuid, cs))
        return false;
    m_localTransforms = cs;
    return true;
}

bool InletAnalysisRoadHelper::zoneStartsBetweenStations(double a, double b, std::vector<Vec2d>& starts) const
{
    const StyleManager* styles = styleManager();
    if (!m_model || !m_road || !styles || !m_db)
        return false;
    const double low = std::min(a, b), high = std::max(a, b);
    for (const RoadUtils::RoadZone& zone : RoadUtils::GetZoneInfo(m_db, m_road, styles, m_roadStyleName)) {
        const double start = std::get<0>(zone);
        if (!(start > low && start < high))
            continue;
        double elevation = start;
        if (!profileElevation(*m_road, start, elevation))
            elevation = start;
        starts.emplace_back(start, elevation);
    }
    return true;
}

bool InletAnalysisRoadHelper::calculateInletLocation(const Database* db, const ClassFeatureID& inlet,
                                                     const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                     double offsetFeet, InletLocation& location) const
{
    if (!db || !road || !inlet.isValid())
        return false;
    const auto feature = connectorOf(db, inlet);
    return feature && calculateFeatureLocation(db, *feature, road, m_localTransforms, offsetFeet, location);
}

bool InletAnalysisRoadHelper::calculateFeatureLocation(const Database* db, const ModelCore::IFeature& feature,
                                                       const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                       const std::shared_ptr<LocalCSTransforms>& cs,
                                                       double offsetFeet, InletLocation& location)
{
    const auto* connector = dynamic_cast<const IDrainageConnectorModelInfo*>(&feature);
    Vec3d p;
    if (!db || !road || !cs || !connector || !firstPoint(connector->getGeometry(), p))
        return false;
    const double offset = UnitConverter::UnitToMeters(UOM_Foot, offsetFeet);
    const auto frame = TransformUtils::CreateLocalCS(db, p);
    if (!frame)
        return false;
    const Vec3d local = frame->world2LocalPoint(p);
    // The part's across axis turned by its rotation: 90 degrees leaves it on x.
    const double angle = (connector->getRotation() - 90.0) * 0.017453292519943295;
    const double qx = local.x - offset, qy = local.y;
    const Vec3d q(local.x + (qx - local.x) * std::cos(angle) - (qy - local.y) * std::sin(angle),
                  local.y + (qx - local.x) * std::sin(angle) + (qy - local.y) * std::cos(angle), local.z);
    const Vec3d gutter = frame->local2WorldPoint(q);
    const auto [insertionOffset, insertionStation, insertionFound] = roadStationOffset(road, p);
    (void)insertionStation;
    if (!insertionFound)
        return false;
    const auto [gutterOffset, station, found] = roadStationOffset(road, gutter);
    if (!found)
        return false;
    location.station = station;
    location.insertionOffset = insertionOffset;
    location.gutterOffset = gutterOffset;
    location.leftSide = gutterOffset < 0.0;
    return true;
}

std::tuple<double, double, bool> InletAnalysisRoadHelper::stationOffsetOfPoint(const Vec3d& point) const
{
    // The alignment answers in model coordinates, the points' own.
    return roadStationOffset(m_road, point);
}

bool InletAnalysisRoadHelper::calculateLocationTypeAndRange(double x,
                                                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                            double& start, double& end)
{
    if (m_highLowPoints.empty()
        && !RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                              std::numeric_limits<double>::infinity(), road,
                                                              m_highLowPoints))
        return false;
    std::vector<RoadLocation>& points = m_highLowPoints;
    for (size_t i = 0; i + 1 < points.size();) {
        const RoadLocation& a = points[i];
        const RoadLocation& b = points[i + 1];
        if (a.first != b.first) {
            ++i;
            continue;
        }
        // Of two highs the higher stays (the later when level), of two lows the lower (the earlier).
        const bool dropFirst = a.first == RoadUtils::HighPoint ? b.second.y >= a.second.y : b.second.y < a.second.y;
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(dropFirst ? i : i + 1));
    }
    start = 0.0;
    end = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double s = points[i].second.x;
        const RoadLocationType type = points[i].first;
        const bool hasPrevious = i > 0, hasNext = i + 1 < points.size();
        if ((x - s) * (x - s) > 1e-8) {
            if (s < x - 0.0001 && hasNext && x + 0.0001 < points[i + 1].second.x && points[i + 1].first != type) {
                if (type == RoadUtils::HighPoint) {
                    start = s;
                    end = x;
                    m_governingStations.push_back(s);
                } else {
                    start = x;
                    end = points[i + 1].second.x;
                    m_governingStations.push_back(end);
                }
                return true;
            }
            continue;
        }
        m_locationType = type;
        bool found = false;
        if (type == RoadUtils::LowPoint && hasPrevious && hasNext) {
            start = points[i - 1].second.x;
            end = points[i + 1].second.x;
            found = true;
        } else if (type == RoadUtils::StartLowPoint && hasNext) {
            start = s;
            end = points[i + 1].second.x;
            found = true;
        } else if (type == RoadUtils::EndLowPoint && hasPrevious) {
            start = points[i - 1].second.x;
            end = s;
            found = true;
        }
        if (found) {
            m_governingStations.push_back(start);
            m_governingStations.push_back(end);
            return true;
        }
    }
    return false;
}

bool InletAnalysisRoadHelper::clipRangeToZone(const Database* db, const ClassFeatureID& inlet, double x, double a,
                                              double& start, double& end, std::shared_ptr<GeometryBuffer>& boundary)
{
    const StyleManager* styles = styleManager();
    if (!styles)
        return false;
    const int side = m_inletLocation.leftSide ? RoadUtils::CurbLeft : RoadUtils::CurbRight;
    std::vector<std::pair<double, double>> zones;
    for (const RoadUtils::RoadZone& zone : RoadUtils::GetZoneInfo(db, m_road, styles, m_roadStyleName))
        if (std::get<2>(zone) == RoadUtils::CurbZone && (std::get<3>(zone) & side))
            zones.emplace_back(std::get<0>(zone), std::get<1>(zone));
    std::sort(zones.begin(), zones.end());
    for (size_t i = 0; i + 1 < zones.size();) {
        const double gap = zones[i + 1].first - zones[i].second;
        if (gap * gap <= 0.010000000000000002) {
            zones[i].second = zones[i + 1].second;
            zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    const double c = m_inletLocation.station;
    const auto holder = std::find_if(zones.begin(), zones.end(), [c](const std::pair<double, double>& z) {
        return (c > z.first + 0.0001 || sameStation(c, z.first)) && (c < z.second - 0.0001 || sameStation(c, z.second));
    });
    if (holder == zones.end())
        return false;
    start = x;
    end = a;
    if (x < holder->first - 0.0001)
        start = holder->first;
    if (a > holder->second + 0.0001)
        end = holder->second;
    if (!sameStation(start, x) || !sameStation(end, a)) {
        GutterLocation gutter;
        if (!calcContainedLanesBoundary(db, inlet, start, end, boundary, gutter))
            return false;
        m_inletLocation.leftSide = gutter.LeftSide;
    }
    if (m_governingStations.size() == 1) {
        if (sameStation(c, x))
            m_governingStations[0] = end;
        else if (sameStation(c, a))
            m_governingStations[0] = start;
    } else if (m_governingStations.size() == 2) {
        m_governingStations = {start, end};
    }
    return true;
}

bool InletAnalysisRoadHelper::calculateUpstreamInlets(api::CoreModel* model, const ClassFeatureID& inlet)
{
    if (!model || !m_road || !m_roadLines || !m_db || !inlet.isValid())
        return false;
    m_inlet = inlet;
    m_upstreamInlets.clear();
    m_locationType = RoadUtils::OnGrade;
    m_governingStations.clear();
    if (m_inletDataHelper)
        m_inletDataHelper->getInletData(inlet, m_inletData);
    if (!calculateInletLocation(m_db, inlet, m_road, m_inletData.offsetValue, m_inletLocation)) {
        KVON_LOG(Log::Warning, "Failed to get inlet location information on road");
        return false;
    }
    double start = 0.0, end = 0.0;
    if (!calculateLocationTypeAndRange(m_inletLocation.station, m_road, start, end))
        return false;
    return calculateInletsWithinStationRange(model, inlet, start, end);
}

bool InletAnalysisRoadHelper::calculateInletsWithinStationRange(api::CoreModel* model, const ClassFeatureID& inlet,
                                                                double x, double a)
{
    (void)model;
    std::shared_ptr<GeometryBuffer> boundary;
    GutterLocation gutter;
    if (!calcContainedLanesBoundary(m_db, inlet, x, a, boundary, gutter))
        return false;
    m_inletLocation.leftSide = gutter.LeftSide;
    double start = x, end = a;
    if (!clipRangeToZone(m_db, inlet, x, a, start, end, boundary) || !boundary || !m_localTransforms)
        return false;

    BBox2d box = boundary->GetBBox2d();
    GeometryBuffer search(5, GeometryBuffer::Dim_XYZ, false);
    search.SetGeometryType(GeometryBuffer::GT_Polygon);
    const double xs[4] = {box.min.x - 10, box.max.x + 10, box.max.x + 10, box.min.x - 10};
    const double ys[4] = {box.min.y - 10, box.min.y - 10, box.max.y + 10, box.max.y + 10};
    for (int i = 0; i < 4; ++i)
        search.AddPoint(i == 0, m_localTransforms->local2WorldPoint(Vec3d(xs[i], ys[i], 0.0)));
    search.Close();

    KVON_LOG_TIMING(L"Find upstream inlets: ");
    for (const ClassID cls : m_db->GetClassIDs(ClassType_PipeConnector)) {
        DatabaseTable rows(m_db, cls);
        if (!rows.isValid())
            continue;
        const std::vector<int64_t> ids = rows.queryIDs(CityObject::CreateFilter(DatabaseTable::_Geometry(), search, 4));
        for (const int64_t id : ids) {
            const auto connector = connectorOf(m_db, ClassFeatureID(cls, id));
            Vec3d point;
            if (!connector || connector->getConnectorKind() != IDrainageConnectorModelInfo::ConnectorKind_Inlet
                || !firstPoint(connector->getGeometry(), point))
                continue;
            const Vec3d local = m_localTransforms->world2LocalPoint(point);
            if (!boundary->PointInPolygon(local.x, local.y) || !m_inletDataHelper)
                continue;
            InletData data;
            m_inletDataHelper->getInletDataByPart(connector->getPartFamilyName(), connector->getPartSizeId(), data);
            InletLocation location;
            calculateFeatureLocation(m_db, *connector, m_road, m_localTransforms, data.offsetValue, location);
            if (location.leftSide != m_inletLocation.leftSide)
                continue;
            // On a component road it must drain into the same gutter: another
            // gutter on this side (a median's) carries its water elsewhere.
            if (gutter.GutterComponentID != 0) {
                const auto components = componentHelper();
                GutterAtStation other;
                if (!components || !gutterLocationAtInlet(*components, location, data, other)
                    || other.componentId != gutter.GutterComponentID || other.leftSide != gutter.LeftSide
                    || other.edge != gutter.PositionKind || other.sameSide != gutter.OrientationMatches)
                    continue;
            }
            m_upstreamInlets.push_back({point.z, location.station, connector->id()});
        }
    }
    std::stable_sort(m_upstreamInlets.begin(), m_upstreamInlets.end(),
                     [](const UpstreamInlet& l, const UpstreamInlet& r) { return l.station < r.station; });
    return true;
}

bool InletAnalysisRoadHelper::calculateStationRangeFromClosestUpstream(api::CoreModel* model,
                                                                       const ClassFeatureID& inlet, double& start,
                                                                       double& end)
{
    if (!model || !m_road || !m_roadLines || !m_db || !inlet.isValid() || !calculateUpstreamInlets(model, inlet))
        return false;
    start = 0.0;
    end = 0.0;
    const std::vector<UpstreamInlet>& u = m_upstreamInlets;
    const std::vector<double>& g = m_governingStations;
    const double b = m_inletLocation.station;
    if (m_locationType == RoadUtils::OnGrade) {
        double c = 0.0;
        if (u.size() < 2) {
            if (g.size() != 1)
                return false;
            c = g[0];
        } else {
            c = u.front().inlet == inlet ? u[1].station : u[u.size() - 2].station;
        }
        start = std::min(b, c);
        end = std::max(b, c);
        return true;
    }
    if (!RoadUtils::IsSag(m_locationType))
        return false;
    const auto at = std::find_if(u.begin(), u.end(), [&inlet](const UpstreamInlet& e) { return e.inlet == inlet; });
    if (at == u.end()) {
        KVON_LOG(Log::Error, "Invalid upstream inlets/highPoints for sag inlet.");
        return false;
    }
    const bool first = at == u.begin(), last = at + 1 == u.end();
    if (!first && !last) {
        start = (at - 1)->station;
        end = (at + 1)->station;
        return true;
    }
    if (first && last) {
        if (g.size() < 2)
            return false;
        start = g[0];
        end = g[1];
        return true;
    }
    if (g.empty() || (last && g.size() < 2)) {
        KVON_LOG(Log::Error, "Failed to calculate start/end station range from upstream inlets/highPoints for sag inlet.");
        return false;
    }
    if (last) {
        start = (at - 1)->station;
        end = g[1];
    } else {
        start = g[0];
        end = (at + 1)->station;
    }
    return true;
}

bool InletAnalysisRoadHelper::calcContainedLanesBoundary(const Database* db, const ClassFeatureID& inlet,
                                                         double start, double end,
                                                         std::shared_ptr<GeometryBuffer>& boundary,
                                                         GutterLocation& gutter) const
{
    if (m_road && roadIsComponentRoad() && m_inletData.isValid()) {
        // The strip draining to the inlet's own gutter; its side is the gutter's.
        const auto components = componentHelper();
        GutterAtStation found;
        auto strip = std::make_shared<GeometryBuffer>();
        std::vector<CatchmentSectionRecord> sections;
        double s0 = start, s1 = end;
        if (!m_localTransforms || !components
            || !gutterLocationAtInlet(*components, m_inletLocation, m_inletData, found)
            || !componentStripBetweenStations(*components, found, s0, s1, *strip, sections, gutter))
            return false;
        TransformUtils::world2Local(*m_localTransforms, *strip);
        WaterCore::BufferPolygon(*strip, 2.0);
        boundary = strip;
        return true;
    }
    std::shared_ptr<GeometryBuffer> left, right;
    if (!m_localTransforms || !sidePolygons(m_roadLines, start - 1.0, end + 1.0, left, right))
        return false;
    for (GeometryBuffer* side : {left.get(), right.get()}) {
        TransformUtils::world2Local(*m_localTransforms, *side);
        WaterCore::BufferPolygon(*side, 2.0);
    }
    const auto connector = connectorOf(db, inlet);
    Vec3d point;
    if (!connector || !firstPoint(connector->getGeometry(), point))
        return false;
    const Vec3d local = m_localTransforms->world2LocalPoint(point);
    if (left->PointInPolygon(local.x, local.y)) {
        boundary = left;
        gutter.LeftSide = true;
    } else if (right->PointInPolygon(local.x, local.y)) {
        boundary = right;
        gutter.LeftSide = false;
    } else {
        KVON_LOG(Log::Error, "The inlet is not on road");
        return false;
    }
    return true;
}

bool InletAnalysisRoadHelper::sidePolygons(const std::shared_ptr<RoadLineProvider>& roadLines, double start,
                                           double end, std::shared_ptr<GeometryBuffer>& left,
                                           std::shared_ptr<GeometryBuffer>& right) const
{
    GeometryBuffer leftEdge, rightEdge, centre;
    if (!roadLines || !roadLines->getLeftEdgeLine(start, end, leftEdge) || !roadLines->getRightEdgeLine(start, end, rightEdge)
        || !roadLines->getCenterLine(start, end, centre) || leftEdge.point_count() == 0 || rightEdge.point_count() == 0
        || centre.point_count() == 0)
        return false;
    left = ringOf(leftEdge, centre);
    right = ringOf(centre, rightEdge);
    return true;
}

bool InletAnalysisRoadHelper::calculateCatchment(const ClassFeatureID& inlet, InletCatchment& catchment)
{
    std::shared_ptr<const ModelCore::IRoadModel> road = m_road;
    std::shared_ptr<RoadData> roadData = m_roadData;
    std::shared_ptr<RoadLineProvider> roadLines = m_roadLines;
    const std::vector<RoadLocation> points = m_highLowPoints;
    return calculateCatchment(inlet, road, roadData, roadLines, points, catchment);
}

bool InletAnalysisRoadHelper::calculateCatchment(const ClassFeatureID& inlet,
                                                 std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                 std::shared_ptr<RoadData>& roadData,
                                                 std::shared_ptr<RoadLineProvider>& roadLines,
                                                 const std::vector<RoadLocation>& highLowPoints,
                                                 InletCatchment& catchment)
{
    m_inlet = inlet;
    if (!m_model || !m_db || !m_inletDataHelper || !inlet.isValid()) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    m_catchment = catchment;
    m_inletDataHelper->getInletData(inlet, m_inletData);
    m_highLowPoints = highLowPoints;
    if (!initRoad(m_model, inlet, road, roadData, roadLines) || !catchmentFromClosestUpstream(inlet, m_catchment))
        return false;
    road = m_road;
    roadLines = m_roadLines;
    finishCatchment(catchment);
    return true;
}

bool InletAnalysisRoadHelper::calculateCatchment(std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                 const std::shared_ptr<RoadLineProvider>& roadLines, double start,
                                                 double end, const InletData& inletData, InletCatchment& catchment)
{
    if (!road || !roadLines || !inletData.isValid()) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    m_catchment = catchment;
    m_inletData = inletData;
    if (!setRoad(m_model, road, roadLines) || !lanesCatchmentBetweenStations(start, end, m_catchment)) {
        KVON_LOG(Log::Error, "Failed to call initRoadInfoByInlet and calculateInletUpstreamAndCatchment");
        return false;
    }
    finishCatchment(catchment);
    return true;
}

bool InletAnalysisRoadHelper::calculateCatchment(const ClassFeatureID& inlet, double station,
                                                 RoadLocationType locationType, InletCatchment& catchment)
{
    m_inlet = inlet;
    if (!m_inletDataHelper || !inlet.isValid()) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    m_inletDataHelper->getInletData(inlet, m_inletData);
    if (!calculateInletLocation(m_db, inlet, m_road, m_inletData.offsetValue, m_inletLocation)) {
        KVON_LOG(Log::Error, "Failed to get inlet station and offset");
        return false;
    }
    m_locationType = locationType;
    std::shared_ptr<const ModelCore::IRoadModel> road = m_road;
    const InletData data = m_inletData;
    return calculateCatchment(road, m_roadLines, station, m_inletLocation.station, data, catchment);
}

bool InletAnalysisRoadHelper::catchmentFromClosestUpstream(const ClassFeatureID& inlet, InletCatchment& catchment)
{
    double start = 0.0, end = 0.0;
    if (!m_model || !m_db || !m_road || !m_roadLines || !inlet.isValid()
        || !calculateStationRangeFromClosestUpstream(m_model, inlet, start, end))
        return false;
    return lanesCatchmentBetweenStations(start, end, catchment);
}

bool InletAnalysisRoadHelper::lanesCatchmentBetweenStations(double start, double end, InletCatchment& catchment)
{
    GeometryBuffer polygon;
    if (!lanesPolygonBetweenStations(start, end, polygon, catchment.SectionRecords, catchment.Gutter)
        || !setCatchmentBoundary(std::move(polygon), catchment))
        return false;
    catchment.StartStation = start;
    catchment.EndStation = end;
    return true;
}

bool InletAnalysisRoadHelper::setCatchmentBoundary(GeometryBuffer polygon, InletCatchment& catchment) const
{
    if (polygon.point_count() == 0 || !m_localTransforms)
        return false;
    // Measured in the working frame, where lengths are true.
    GeometryBuffer local = polygon;
    TransformUtils::world2Local(*m_localTransforms, local);
    catchment.Area = UnitConverter::UnitToUnit(UOM_SquareMeter, UOM_Hectare, local.PolygonArea(0));
    catchment.Boundary = std::make_shared<GeometryBuffer>(std::move(polygon));
    return true;
}

bool InletAnalysisRoadHelper::lanesPolygonBetweenStations(double& start, double& end, GeometryBuffer& polygon,
                                                          std::vector<CatchmentSectionRecord>& sections,
                                                          GutterLocation& gutter)
{
    if (!m_road || !m_roadLines || !m_widthSolver)
        return false;
    if (roadIsComponentRoad() && m_inletData.isValid()) {
        // The strip of the road's own sections that drains to the inlet's
        // gutter, and that gutter's slopes, width and roughness.
        const auto components = componentHelper();
        GutterAtStation found;
        return components && gutterLocationAtInlet(*components, m_inletLocation, m_inletData, found)
               && componentStripBetweenStations(*components, found, start, end, polygon, sections, gutter);
    }
    // Not a component road: the lanes between the centre line and the
    // inlet side's edge, which is where the curb stands.
    GeometryBuffer centre, edge;
    const bool left = m_inletLocation.leftSide;
    if (!m_roadLines->getCenterLine(start, end, centre)
        || !(left ? m_roadLines->getLeftEdgeLine(start, end, edge) : m_roadLines->getRightEdgeLine(start, end, edge)))
        return false;
    gutterInfoFromRule(start, end, gutter.Gutter);
    // Ground beyond the curb that falls away drains elsewhere: the lanes
    // end at the edge line. Else the catchment reaches the road's widths.
    if (checkBeyondCurbSlope(m_road, m_inletData, m_inletLocation.station, m_inletLocation.insertionOffset, left,
                             m_catchment.Gutter.OrientationMatches))
        polygon = *ringOf(centre, edge);
    else if (!roadWidthOutline(centre, edge, left, polygon))
        return false;
    gutter.LeftSide = left;
    gutter.Station = m_inletLocation.station;
    return true;
}

bool InletAnalysisRoadHelper::roadWidthOutline(const GeometryBuffer& centre, const GeometryBuffer& edge, bool left,
                                               GeometryBuffer& polygon) const
{
    const auto alignment = m_road->horizontalGeometry();
    if (!alignment)
        return false;
    // The lines' stations, those closer than 1 mm counting as one; our
    // width solver has no transitions between them.
    std::vector<double> stations;
    for (const GeometryBuffer* line : {&centre, &edge})
        for (size_t i = 0; i < line->point_count(); ++i) {
            double station = 0.0;
            if (alignment->getStationAtPoint(line->GetPoint(i), station, true))
                stations.push_back(station);
        }
    std::sort(stations.begin(), stations.end());
    std::vector<double> merged;
    for (const double station : stations)
        if (merged.empty() || station - merged.back() >= 0.001)
            merged.push_back(station);
    GeometryBuffer ring(static_cast<int>(centre.point_count() + merged.size() + 1), GeometryBuffer::Dim_XYZ, false);
    ring.SetGeometryType(GeometryBuffer::GT_Polygon);
    for (size_t i = 0; i < centre.point_count(); ++i)
        ring.AddPoint(i == 0, centre.GetPoint(i));
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
        Vec3d point;
        ModelCore::HorizLocation at;
        double w1 = 0.0, w2 = 0.0;
        if (!alignment->getPointAtStation(*it, point) || !alignment->getGeomDataNearPoint(point, at)
            || !m_widthSolver->getRoadWidths(*it, w1, w2))
            return false;
        // The solver's widths are plan widths with no rise: the edge stands
        // at the profile's height, as the road's lines do.
        double z = 0.0;
        if (!profileElevation(*m_road, *it, z))
            z = 0.0;
        point.z = z;
        ring.AddPoint(false, WaterModelAPI::DrainageDesignUtils::MathUtils::calculatePointOffset(
                                 left ? w1 : w2, Vec2d(at.direction.x, at.direction.y), point));
    }
    ring.Close();
    polygon = std::move(ring);
    return true;
}

bool InletAnalysisRoadHelper::componentStripBetweenStations(const ComponentRoadDrainageHelper& components,
                                                            const GutterAtStation& found, double& start, double& end,
                                                            GeometryBuffer& polygon,
                                                            std::vector<CatchmentSectionRecord>& sections,
                                                            GutterLocation& gutter) const
{
    std::vector<std::pair<double, Vec3d>> flow;
    if (!components.sampleSectionsBetweenStations(start, end, found, polygon, flow))
        return false;
    sections.clear();
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& [station, point] : flow) {
        sections.push_back({station, point.x, point.y, point.z});
        if (std::fabs(station - found.station) < nearest) {
            nearest = std::fabs(station - found.station);
            gutter.Elevation = point.z;
        }
    }
    gutter.GutterComponentID = found.componentId;
    gutter.LeftSide = found.leftSide;
    gutter.PositionKind = found.edge;
    gutter.OrientationMatches = found.sameSide;
    gutter.Station = found.station;
    gutter.Gutter = found.gutter;
    // At a crest or sag the profile is level at the inlet itself: the
    // water runs down the stretch's mean grade, as on a styled road.
    if (gutter.Gutter.LongtitudeSlope * gutter.Gutter.LongtitudeSlope <= 1e-10) {
        analysis::GutterInfo mean;
        if (gutterInfoFromRule(start, end, mean))
            gutter.Gutter.LongtitudeSlope = mean.LongtitudeSlope;
    }
    return true;
}

bool InletAnalysisRoadHelper::curbLineCatchmentBetweenStations(double start, double end, double offset,
                                                               InletCatchment& catchment)
{
    GeometryBuffer polygon;
    if (!curbLinePolygonBetweenStations(start, end, offset, polygon, catchment.SectionRecords, catchment.Gutter)
        || !setCatchmentBoundary(std::move(polygon), catchment))
        return false;
    catchment.StartStation = std::min(start, end);
    catchment.EndStation = std::max(start, end);
    return true;
}

bool InletAnalysisRoadHelper::curbLinePolygonBetweenStations(double& start, double& end, double offset,
                                                             GeometryBuffer& polygon,
                                                             std::vector<CatchmentSectionRecord>& sections,
                                                             GutterLocation& gutter)
{
    if (!m_road || !roadIsComponentRoad())
        return false;
    const auto components = componentHelper();
    GutterAtStation found;
    return components && components->getGutterInfoAtStation(m_inletLocation.station, offset, 0.0, found)
           && found.componentId != 0
           && componentStripBetweenStations(*components, found, start, end, polygon, sections, gutter);
}

bool InletAnalysisRoadHelper::calculateCurblineCatchment(std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                         double curbLineOffset, double start, double end,
                                                         const InletData& inletData, InletCatchment& catchment)
{
    if (!road) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    m_catchment = catchment;
    m_inletData = inletData;
    if (!setRoad(m_model, road) || !curbLineCatchmentBetweenStations(start, end, curbLineOffset, m_catchment)) {
        KVON_LOG(Log::Error, "Failed to call initRoadInfoByInlet and calculateInletUpstreamAndCatchment");
        return false;
    }
    finishCatchment(catchment);
    return true;
}

std::shared_ptr<ComponentRoadDrainageHelper> InletAnalysisRoadHelper::componentHelper() const
{
    if (!m_road || !roadIsComponentRoad())
        return nullptr;
    if (m_componentRoad != m_road) {
        const StyleManager* styles = styleManager();
        m_componentRoad = m_road;
        m_componentHelper = styles && m_db ? ComponentRoadDrainageHelper::create(
                                                 m_road, ComponentRoadSectionSource::ForRoad(*m_road, *styles, m_db))
                                           : nullptr;
    }
    return m_componentHelper;
}

bool InletAnalysisRoadHelper::gutterLocationAtInlet(const ComponentRoadDrainageHelper& components,
                                                    const InletLocation& location, const InletData& data,
                                                    GutterAtStation& gutter) const
{
    const double halfWidth = UnitConverter::UnitToMeters(UOM_Foot, data.grateWidth) / 2.0;
    GutterAtStation found;
    if (components.getGutterInfoAtStation(location.station, location.gutterOffset, halfWidth, found)
        && found.componentId != 0) {
        gutter = found;
        return true;
    }
    // An inlet turned the other way has its gutter point on the far side of
    // its insertion point: a grate either way round, and a curb opening set
    // facing along the road, as the sample streets set theirs on both curbs.
    found = GutterAtStation();
    if (components.getGutterInfoAtStation(location.station, 2.0 * location.insertionOffset - location.gutterOffset,
                                          halfWidth, found)
        && found.componentId != 0) {
        gutter = found;
        return true;
    }
    return false;
}

void InletAnalysisRoadHelper::finishCatchment(InletCatchment& catchment)
{
    m_catchment.InletLocation = RoadUtils::IsSag(m_locationType) ? 1 : 2;
    m_catchment.RunoffCoefficient = catchmentRunoffCoefficient();
    m_catchment.TimeOfConcentration = m_rule ? m_rule->inletCatchmentToC() * 60.0 : 0.0;
    m_catchment.IsDefault = false;
    catchment = m_catchment;
}

bool InletAnalysisRoadHelper::getCatchmentConfig(const ClassFeatureID& inlet, analysis::CatchmentConfig& config)
{
    return m_catchmentProvider && m_catchmentProvider->getCatchmentConfig(inlet, config);
}

bool InletAnalysisRoadHelper::gutterInfoFromRule(double start, double end, analysis::GutterInfo& gutter) const
{
    if (!m_rule || !m_road)
        return false;
    gutter.Manning = m_rule->manningCoefficient(std::wstring());
    gutter.SX = m_rule->crossSlopeX();
    gutter.SW = m_rule->crossSlopeW();
    gutter.Width = m_rule->gutterWidth();
    double zStart = 0.0, zEnd = 0.0;
    if (profileElevation(*m_road, start, zStart) && profileElevation(*m_road, end, zEnd)
        && (end - start) * (end - start) > 1e-8)
        gutter.LongtitudeSlope = std::fabs((zEnd - zStart) / (end - start));
    return true;
}

double InletAnalysisRoadHelper::catchmentRunoffCoefficient() const
{
    const double component = componentRunoffCoefficient();
    if (component * component > 1e-8)
        return std::fabs(component);
    return m_rule ? m_rule->runoffCoefficient(std::wstring()) : 0.0;
}

double InletAnalysisRoadHelper::componentRunoffCoefficient() const
{
    double coefficient = 0.0;
    return roadIsComponentRoad() && weightedRunoffCoefficient(coefficient) ? coefficient : 0.0;
}

bool InletAnalysisRoadHelper::roadIsComponentRoad() const
{
    if (!m_road)
        return false;
    // The road answers from its rows each time; a helper asks for every
    // catchment of a bypass chain, several times each.
    const bool known = !m_componentRoadOf.expired() && !m_componentRoadOf.owner_before(m_road)
                       && !m_road.owner_before(m_componentRoadOf);
    if (!known) {
        m_isComponentRoad = m_road->isComponentRoad();
        m_componentRoadOf = m_road;
    }
    return m_isComponentRoad;
}

bool InletAnalysisRoadHelper::checkBeyondCurbSlope(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                   const InletData& data, double station, double insertionOffset,
                                                   bool leftSide, bool orientation) const
{
    namespace cm = vrex::api::ComponentModel;
    if (road && road == m_road && !roadIsComponentRoad())
        return true;
    const auto components = road && road == m_road ? componentHelper() : nullptr;
    const std::shared_ptr<const ComponentRoadSectionSource> placement =
        components ? components->sectionSource() : ComponentRoadUtils::toComponentRoad(road);
    cm::Assembly assembly;
    if (!placement || !ComponentRoadUtils::loadAssemblyAtStation(placement, station, assembly))
        return true;
    const double push = UnitConverter::UnitToMeters(UOM_Foot, data.offsetValue);
    uint64_t found = 0;
    if (!ComponentRoadUtils::findComponentBeyondOffset(placement, leftSide, station, insertionOffset,
                                                       orientation ? push : -push, found))
        return true;
    // The side's components from the centreline out, as they are laid.
    std::vector<cm::Reference> side;
    for (const cm::Reference& reference : assembly.references())
        if (reference.left == leftSide)
            side.push_back(reference);
    auto it = std::find_if(side.begin(), side.end(),
                           [found](const cm::Reference& r) { return static_cast<uint64_t>(r.id) == found; });
    while (it != side.end() && StyleManager::StyleName(it->definitionId).find(L"Curb") == std::wstring::npos)
        ++it;
    if (it == side.end() || std::next(it) == side.end())
        return true;
    const cm::Reference& beyond = *std::next(it);
    double slope = 0.0;
    if (!ComponentRoadUtils::getParameterValue(placement->toolkit(), beyond, L"Slope", slope))
        return true;
    // A slope rising away from the road drains back to the curb; mirrored,
    // the component rises towards it.
    if (slope * slope <= 1e-10 || beyond.left == (leftSide ? slope < 0.0 : slope > 0.0))
        return false;
    return true;
}

bool InletAnalysisRoadHelper::roadEdgeForRunoff(double station, bool leftSide, double& width) const
{
    // A component road's width solver reaches the section's outer edges,
    // past the curbs; its drained width ends at the outermost gutter's flow
    // line, as its curb lines do everywhere in drainage.
    std::vector<GutterKeyPoint> gutters;
    const auto components = componentHelper();
    bool found = false;
    if (components && components->getKeyPointsAtStation(station, gutters))
        for (const GutterKeyPoint& gutter : gutters)
            if ((gutter.point.x < 0.0) == leftSide && (!found || std::fabs(gutter.point.x) > width)) {
                width = std::fabs(gutter.point.x);
                found = true;
            }
    double w1 = 0.0, w2 = 0.0;
    if (!found && m_widthSolver && m_widthSolver->getRoadWidths(station, w1, w2)) {
        width = std::fabs(leftSide ? w1 : w2);
        found = true;
    }
    return found;
}

bool InletAnalysisRoadHelper::weightedRunoffCoefficient(double& coefficient) const
{
    const StyleManager* styles = styleManager();
    if (!m_rule || !m_road || !m_db || !styles)
        return false;
    const auto sections = ComponentRoadSectionSource::ForRoad(*m_road, *styles, m_db);
    const double a = std::min(m_catchment.StartStation, m_catchment.EndStation);
    const double b = std::max(m_catchment.StartStation, m_catchment.EndStation);
    if (!sections || (b - a) * (b - a) <= 1e-8)
        return false;
    // A section every 10 m at most, each standing for its share of the
    // range (zones and tapers change the components along a road).
    const int steps = std::max(1, static_cast<int>(std::ceil((b - a) / 10.0)));
    const double length = (b - a) / steps;
    const bool left = m_inletLocation.leftSide;
    // Ground beyond the curb that falls away from it drains elsewhere.
    const bool beyondDrains = checkBeyondCurbSlope(m_road, m_inletData, m_inletLocation.station,
                                                   m_inletLocation.insertionOffset, left,
                                                   m_catchment.Gutter.OrientationMatches);
    std::map<std::wstring, double> areas; // by rule material
    double total = 0.0;
    for (int i = 0; i < steps; ++i) {
        vrex::api::ComponentModel::AssemblyCrossSection section;
        const double station = a + (i + 0.5) * length;
        if (!sections->sectionAt(station, section))
            continue;
        double width = 0.0;
        const bool edged = !beyondDrains && roadEdgeForRunoff(station, left, width);
        for (const auto& part : section.parts) {
            if (edged && std::fabs(part.min[0]) > width && std::fabs(part.max[0]) > width
                && (part.max[0] <= 0.0) == left)
                continue;
            // x runs to the right of the alignment.
            const double weight = part.max[0] <= 0.0 ? (left ? 1.0 : 0.0)
                                  : part.min[0] >= 0.0 ? (left ? 0.0 : 1.0)
                                                       : 0.5;
            const double area = (part.max[0] - part.min[0]) * length * weight;
            if (!(area > 0.0001))
                continue;
            // A material set on the component drains as the rule names it.
            areas[m_rule->componentSurfaceMaterial(part.definitionId, part.material)] += area;
            total += area;
        }
    }
    WaterModelAPI::DrainageDesignUtils::CompositeRunoffCoeff composite;
    if (!(total > 0.0) || !WaterModelAPI::DrainageDesignUtils::calculateCompositeRunoffCoefficient(*m_rule, areas, total, composite))
        return false;
    coefficient = composite.compositeCoefficient;
    return true;
}

double InletAnalysisRoadHelper::allowableSpreadBothSides(double station, RoadLocationType type,
                                                         double laneWidth) const
{
    return std::min(allowableSpread(station, type, laneWidth, true), allowableSpread(station, type, laneWidth, false));
}

double InletAnalysisRoadHelper::allowableSpread(double station, RoadLocationType type, double laneWidth,
                                                bool leftSide) const
{
    if (!m_rule || !m_road || !m_widthSolver)
        return 0.0;
    const SpreadRoadClass road = spreadRoadClass(station);
    double lane = 8.0, shoulder = 0.0;
    if (!laneAndShoulderWidths(station, leftSide, lane, shoulder))
        lane = laneWidth > 0.0 ? laneWidth : averageLaneWidth(station);
    return m_rule->maxAllowableSpread(road.roadType,
                                      UnitConverter::UnitToUnit(UOM_KilometerPerHour, UOM_MilePerHour,
                                                                road.designSpeedKph),
                                      UnitConverter::UnitToUnit(UOM_Meter, UOM_Foot, lane),
                                      UnitConverter::UnitToUnit(UOM_Meter, UOM_Foot, shoulder), RoadUtils::IsSag(type));
}

InletAnalysisRoadHelper::SpreadRoadClass InletAnalysisRoadHelper::spreadRoadClass(double station) const
{
    SpreadRoadClass road;
    if (!m_road)
        return road;
    // The road's function and speed as its panel sets them (the speeds
    // along its design over the row's).
    const ModelCore::RoadClass roadClass = m_road->roadClass(station);
    road.roadType = roadClass.roadType;
    road.designSpeedKph = roadClass.designSpeedKmh;
    return road;
}

bool InletAnalysisRoadHelper::laneAndShoulderWidths(double station, bool leftSide, double& laneWidth,
                                                    double& shoulderWidth) const
{
    namespace cm = vrex::api::ComponentModel;
    if (!roadIsComponentRoad())
        return false;
    const auto components = componentHelper();
    const std::shared_ptr<const ComponentRoadSectionSource> placement =
        components ? components->sectionSource() : ComponentRoadUtils::toComponentRoad(m_road);
    cm::Assembly assembly;
    if (!placement || !ComponentRoadUtils::loadAssemblyAtStation(placement, station, assembly))
        return false;
    // The side's components from the road's edge inwards.
    std::vector<cm::Reference> side;
    for (const cm::Reference& reference : assembly.references())
        if (reference.left == leftSide)
            side.insert(side.begin(), reference);
    auto it = side.begin();
    if (it != side.end() && StyleManager::StyleName(it->definitionId).find(L"Curb") != std::wstring::npos)
        ++it;
    if (it == side.end())
        return false;
    const cm::Reference& edge = *it;
    const auto lane = std::find_if(
        it, side.end(), [](const cm::Reference& r) { return StyleManager::StyleName(r.definitionId) == L"Lane"; });
    double width = 0.0;
    if (lane == side.end() || !ComponentRoadUtils::getParameterValue(placement->toolkit(), *lane, L"Width", width)
        || !(width > 0.0))
        return false;
    laneWidth = width;
    double shoulder = 0.0;
    if (StyleManager::StyleName(edge.definitionId) == L"Shoulder"
        && ComponentRoadUtils::getParameterValue(placement->toolkit(), edge, L"Width", shoulder))
        shoulderWidth = std::fabs(shoulder);
    return true;
}

double InletAnalysisRoadHelper::laneWidthAt(double station, double otherwise) const
{
    double start = 0.0, end = 0.0;
    if (m_roadData
        && (m_roadData->getLaneOffsets(1, 0, station, start, end)
            || m_roadData->getLaneOffsets(-1, 0, station, start, end))
        && std::fabs(end - start) > 0.0)
        return std::fabs(end - start);
    return otherwise;
}

double InletAnalysisRoadHelper::averageLaneWidth(double station) const
{
    // The rule's allowable spread is a share of the lane beside the gutter
    // (after HEC-22's design spread by road class); a road whose data lists
    // no lanes counts as one lane a side: half the road's width.
    double left = 0.0, right = 0.0;
    if (!m_widthSolver || !m_widthSolver->getRoadWidths(station, left, right))
        return 0.0;
    return 0.5 * (std::fabs(left) + std::fabs(right));
}

namespace {

// A component road catchment's gutter flow line, sampled at its sections.
std::vector<std::pair<double, Vec3d>> catchmentFlowLine(const InletCatchment& catchment)
{
    std::vector<std::pair<double, Vec3d>> line;
    for (const CatchmentSectionRecord& record : catchment.SectionRecords)
        line.emplace_back(record.Station, Vec3d(record.X, record.Y, record.Z));
    return line;
}

// The inlet's length along the gutter, metres.
double inletLengthMeters(const InletData& data)
{
    return UnitConverter::UnitToMeters(UOM_Foot, data.grateLength > 0.0 ? data.grateLength : data.curbOpeningLength);
}

} // namespace

bool InletAnalysisRoadHelper::generateWaterSpread(const InletCatchment& catchment, const WaterSpreadInput& analysed,
                                                  RoadLocationType type, WaterSpread& spread)
{
    m_catchment = catchment;
    if (!m_road || !m_rule || !m_catchment.Boundary)
        return false;
    const RoadLocationType keep = m_locationType;
    m_locationType = type;
    double farEnd = 0.0, first = 0.0, second = 0.0;
    const bool ranged = spreadStationRange(farEnd, first, second);
    m_locationType = keep;
    if (!ranged)
        return false;
    const double a = UnitConverter::UnitToMeters(UOM_Foot, analysed.MaxSpread);
    const double b = UnitConverter::UnitToMeters(UOM_Foot, analysed.UpstreamSpread);
    const double d = UnitConverter::UnitToMeters(
        UOM_Foot, type == RoadUtils::OnGrade ? analysed.DownstreamSpread : analysed.UpstreamSpread2);
    spread.AllowableSpread = UnitConverter::UnitToMeters(
        UOM_Foot, allowableSpread(m_inletLocation.station, type,
                                  laneWidthAt(m_inletLocation.station, m_laneWidth),
                                  m_inletLocation.leftSide));
    spread.MaxDepth = UnitConverter::UnitToMeters(UOM_Foot, analysed.MaxDepth);

    const StyleManager* styles = styleManager();
    const std::shared_ptr<const ComponentRoadSectionSource> sections =
        styles && m_db ? SuperelevatedSectionSource::forRoad(*m_road, *styles, m_db) : nullptr;
    const bool towards = spreadBetween(spread, farEnd, first, b, a, sections);
    if (towards)
        spread.InletRecord = spread.Records.back();
    const size_t before = spread.Records.size();
    const bool past = spreadBetween(spread, first, second, a, d, sections);
    if (!towards && past)
        spread.InletRecord = spread.Records[before];
    if (!towards && !past)
        return false;
    if (type == RoadUtils::OnGrade) {
        const double half = inletLengthMeters(m_inletData) / 2.0;
        const double beyond = second + (second >= farEnd ? half : -half);
        SpreadLineBuilder(m_localTransforms, m_road, m_roadLines, m_widthSolver, second, beyond,
                          m_inletLocation.leftSide, sections, catchmentFlowLine(m_catchment),
                          m_catchment.Gutter.OrientationMatches)
            .addSpreadAt(spread, beyond, d);
    }
    return true;
}

bool InletAnalysisRoadHelper::spreadStationRange(double& farEnd, double& first, double& second) const
{
    const double c = m_inletLocation.station;
    const double e = m_catchment.StartStation, f = m_catchment.EndStation;
    if (m_locationType == RoadUtils::OnGrade) {
        const double h = inletLengthMeters(m_inletData) / 2.0;
        if (std::fabs(e - c) >= std::fabs(f - c)) {
            farEnd = e;
            first = f - h;
            second = f + h;
        } else {
            farEnd = f;
            first = e + h;
            second = e - h;
        }
        return true;
    }
    if (RoadUtils::IsSag(m_locationType)) {
        farEnd = e;
        first = c;
        second = f;
        return true;
    }
    return false;
}

bool InletAnalysisRoadHelper::spreadBetween(
    WaterSpread& spread, double start, double end, double spreadAtStart, double spreadAtEnd,
    const std::shared_ptr<const ComponentRoadSectionSource>& sections) const
{
    return SpreadLineBuilder(m_localTransforms, m_road, m_roadLines, m_widthSolver, start, end,
                             m_inletLocation.leftSide, sections, catchmentFlowLine(m_catchment),
                             m_catchment.Gutter.OrientationMatches)
        .buildSpread(spread, spreadAtStart, spreadAtEnd);
}

} // namespace kvon
