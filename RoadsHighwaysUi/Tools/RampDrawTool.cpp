#include "RampDrawTool.h"

#include <RoadsHighwaysUi/DrawTools/AngleAnnoBindingHandler.h>

#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_RoadsApp/RampEndAnglesFeaturePropertySubProvider.h>

#include <RoadsHighwaysUi/DrawTools/GripBindingHandler.h>
#include <RoadsHighwaysUi/ComponentModel/ComponentSectionAt.h>
#include <RoadsHighwaysUi/DrawTools/RampGeometry.h>

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/Point3DFeaturePropertySubProvider.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/RampFeaturizer.h>


#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

constexpr double rampSnapTolerance = 0.01;

// A design road under the cursor as the ramp tool reads it: its definition
// row and geometry, and its components when it is a component road.
struct RampRoad {
    ClassFeatureID definition;
    std::shared_ptr<DesignGeometryDef> geometry;
    ComponentModel::ComponentRoadModel components;
};

bool rampLoadRoad(Database* db, const ClassFeatureID& hit, RampRoad& road)
{
    const ClassID definitions = ConstrainedDefinition::DbClassID(db);
    if (definitions == -1 || !hit.isValid())
        return false;
    int64_t row = -1;
    if (hit.classID == definitions) {
        row = hit.featureID;
    } else {
        // A road row names its definition as its parent.
        DesignGeometryFeaturizerBase reader(db);
        if (!reader.initializeDesignGeometry(hit))
            return false;
        row = reader.definitionRow();
    }
    road.definition = ClassFeatureID(definitions, row);
    road.geometry = row > 0 ? DesignGeometryFeaturizerBase::LoadDefinition(db, row) : nullptr;
    return road.geometry && ComponentModel::ComponentRoadStore::load(db, row, Dom(), road.components);
}

// The road's centreline in model coordinates: point, unit direction, height.
bool rampCentreline(const DesignGeometryDef& geometry, double station, Vec3d& point, Vec2d& direction)
{
    const auto manager = geometry.getConstraintManager();
    Vec2d p;
    double heading = 0.0;
    if (!manager->horizontal().pointAt(station, p, &heading))
        return false;
    const Vec3d reference = geometry.getReferencePoint();
    double z = reference.z;
    double elevation = 0.0;
    if (manager->hasProfile() && manager->getElevationAtStation(station, elevation))
        z = elevation;
    point = Vec3d(reference.x + p.x, reference.y + p.y, z);
    direction = Vec2d(std::cos(heading), std::sin(heading));
    return true;
}

} // namespace

RampDrawTool::RampDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : ComponentRoadDrawTool(std::move(settings), parent)
{
}

RampDrawTool::~RampDrawTool() = default;

bool RampDrawTool::IsRampSettings(const std::shared_ptr<DrawToolSettings>& settings)
{
    return settings && settings->configuration()["IsRamp"].asBool(false);
}

void RampDrawTool::setUseElementBasedLayout(bool)
{
    KVON_LOG(Log::Warning, "Ramp only supports element based layout");
}

std::wstring RampDrawTool::defaultDrawStyle() const
{
    return L"Component/Assembly/Ramp One Lane Shoulder";
}

int RampDrawTool::classifyRampAssembly() const
{
    const auto* featurizer =
        m_controller ? dynamic_cast<const RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr;
    return featurizer ? RampGeometry::classifyRampAssembly(featurizer->assemblyReferences()) : 0;
}

void RampDrawTool::SetDrawStyle(const wchar_t* style)
{
    ComponentRoadDrawTool::SetDrawStyle(style);
    const int lanes = classifyRampAssembly();
    if (lanes == 1 || lanes == 2)
        uiplatform::service::UITooltipManager::HideCurrentTip();
    else
        showWarningTip(QCoreApplication::translate("kvon::RampDrawTool",
                                                   "The selected assembly is not a suitable ramp assembly.")
                           .toStdWString());
}

void RampDrawTool::showWarningTip(const std::wstring& text)
{
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eWarning, text, -1);
}

std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> RampDrawTool::createConfigurator() const
{
    auto configurator = std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
    configurator->setElementTransitionRule(3);
    const bool more = FeatureToggles::isEnabled<FeatureToggles::ComponentRoads>(3);
    const std::vector<std::pair<int, bool>> actions =
        more ? std::vector<std::pair<int, bool>>{{10, false}, {7, false}, {6, false}, {3, false}, {0, false},
                                                 {5, true},   {11, false}, {12, false}, {13, false}}
             : std::vector<std::pair<int, bool>>{{7, false}, {6, false}, {3, false}, {0, false}, {5, true}};
    for (const auto& [action, startWith] : actions)
        configurator->addAction(static_cast<DesignGeometryLayoutAction>(action), startWith);
    configurator->setCheckArcLessThan180(true);
    return configurator;
}

std::unique_ptr<DesignGeometryFeaturizerBase> RampDrawTool::createFeaturizer() const
{
    KvonView* view = View();
    Database* database = view ? view->Db() : nullptr;
    return database ? std::make_unique<RampFeaturizer>(database) : nullptr;
}

bool RampDrawTool::hitUnder(const Vec3d& point, Vec3d& hit, ObjectInfo& info) const
{
    Vec<3, float> screen;
    return WorldToScreen(point, screen)
           && hitTest(Vec<2, int>(int(std::lround(screen.x)), int(std::lround(screen.y))), HitTestFilter(1), &hit,
                      &info);
}

bool RampDrawTool::snapToRoadEdge(const Vec3d& point, RoadEdgeSnap& snap)
{
    Database* db = View() ? View()->Db() : nullptr;
    Vec3d hit;
    ObjectInfo info;
    if (!db || !hitUnder(point, hit, info))
        return false;
    RampRoad road;
    if (!rampLoadRoad(db, info.classFeatureID(), road))
        return false;
    const Vec3d reference = road.geometry->getReferencePoint();
    double station = 0.0;
    double offset = 0.0;
    if (!road.geometry->getConstraintManager()->horizontal().getStationOffset(
            Vec2d(hit.x - reference.x, hit.y - reference.y), station, offset))
        return false;
    Vec3d centre;
    Vec2d direction;
    if (!rampCentreline(*road.geometry, station, centre, direction))
        return false;
    snap.road = road.definition;
    snap.station = station;
    // No ramp attaches on a structure of the road.
    std::vector<std::pair<double, double>> blocked;
    ModelCore::RoadStructureList structures;
    if (auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
            ModelCore::CacheManager::GenerateContext(db), road.definition);
        model && model->getStructures(structures, false))
        for (const ModelCore::RoadStructure& structure : structures)
            blocked.emplace_back(structure.startStation, structure.endStation);
    // Nor inside a component's taper.
    for (const auto& taper : road.components.taperRanges())
        blocked.push_back(taper);
    snap.blocked = RampGeometry::isStationBlocked(station, blocked);
    vrex::api::ComponentModel::AssemblyCrossSection section;
    double edge = 0.0;
    double height = 0.0;
    // Offsets are positive to the right of the road's direction.
    if (!componentSectionAt(road.components, station, section) || !RampGeometry::laneEdge(section, offset < 0.0, edge, height))
        return false;
    snap.edgePoint = RampGeometry::offsetPoint(centre, direction, edge, height);
    snap.direction = Vec3d(direction.x, direction.y, 0.0);
    snap.centerlinePoint = centre;
    snap.edgeElevation = snap.edgePoint.z;
    return true;
}

bool RampDrawTool::isOverBlockingFeature(const Vec3d& point)
{
    Database* db = View() ? View()->Db() : nullptr;
    Vec3d hit;
    ObjectInfo info;
    if (!db || !hitUnder(point, hit, info))
        return false;
    const ClassType type = db->GetClassType(info.classFeatureID().classID);
    return type == ClassType_Intersection || type == ClassType_Bridge || type == ClassType_Tunnel;
}

std::optional<Vec3d> RampDrawTool::nextDrawnPoint(const Vec3d& worldPoint, const RoadEdgeSnap& snap, bool snapped)
{
    setForbidden(snapped ? snap.blocked : isOverBlockingFeature(worldPoint));
    if (isForbidden())
        return std::nullopt;
    return world2LocalEditCS_D(snapped ? snap.edgePoint : worldPoint);
}

void RampDrawTool::handleMousePosition(const Vec3d& worldPoint, Qt::KeyboardModifiers)
{
    if (!m_controller)
        return;
    RoadEdgeSnap snap;
    const bool snapped = snapToRoadEdge(worldPoint, snap);
    if (isDrawingStarted()) {
        // A forbidden place leaves the end, and its angle's road edge, as they were.
        const std::optional<Vec3d> q = nextDrawnPoint(worldPoint, snap, snapped);
        if (!q)
            return;
        // The end's angle follows the road edge the pointer is snapped to.
        endBaselines->endBaseline = snapped ? baselineOf(snap) : nullptr;
        m_controller->previewPoint(*q);
        return;
    }
    setPrepend(false);
    setForbidden(!snapped || snap.blocked);
    if (!isForbidden())
        updateHoverGrip(snap);
    else if (uiManager())
        uiManager()->clearAll({});
}

void RampDrawTool::updateHoverGrip(const RoadEdgeSnap& snap)
{
    if (uiManager() && hoverSnap.road == snap.road) {
        *hoverSnap.gripPoint = world2LocalEditCS_D(snap.edgePoint);
        uiManager()->synchronize();
        uiManager()->forceResyncAll();
        return;
    }
    initCoordinateSystem(snap.edgePoint);
    hoverSnap.road = snap.road;
    *hoverSnap.gripPoint = world2LocalEditCS_D(snap.edgePoint);
    if (uiManager()) {
        uiManager()->clearAll({});
        uiManager()->synchronize();
        uiManager()->forceResyncAll();
        return;
    }
    auto configurator = std::make_shared<DesignGeometry::FeaturePropertyConfigurator>();
    Dom on = Dom::Object();
    on["_gripPoint"] = "On";
    configurator->addDom(on);
    auto handlers = std::make_shared<CustomBindingHandlers>();
    (*handlers)["_gripPoint"].push_back(std::make_shared<DesignGeometry::GripBindingHandler>(Color(255, 0, 0, 255)));
    adoptUiManager(std::make_shared<DesignGeometry::FeaturePropertyUiHandlerMgr>(
        this, std::make_shared<DesignGeometry::Point3DFeaturePropertySubProvider>(hoverSnap.gripPoint), configurator,
        handlers, nullptr, nullptr, getUiStyleConfigureOverrides()));
}

void RampDrawTool::handleLeftMouseButtonUp(const Vec3d& worldPoint, Qt::KeyboardModifiers)
{
    if (!m_controller)
        return;
    RoadEdgeSnap snap;
    const bool snapped = snapToRoadEdge(worldPoint, snap);
    if (isDrawingStarted()) {
        if (const std::optional<Vec3d> q = nextDrawnPoint(worldPoint, snap, snapped))
            if (m_controller->addPoint(*q) && snapped)
                edgeSnaps.emplace(*q, snap);
        return;
    }
    // A ramp cannot start off a road edge.
    setForbidden(!snapped || snap.blocked);
    if (isForbidden())
        return;
    initCoordinateSystem(snap.edgePoint);
    adoptUiManager(nullptr);
    hoverSnap = HoverSnap();
    startDraw();
    initializeController(DesignGeometry::PointData{snap.edgePoint, snap.direction});
    if (m_controller->firstPointClicked()) {
        edgeSnaps.emplace(world2LocalEditCS_D(snap.edgePoint), snap);
        endBaselines->startBaseline = baselineOf(snap);
    }
}

std::unique_ptr<DesignGeometry::RampEndBaselines::Baseline> RampDrawTool::baselineOf(const RoadEdgeSnap& snap) const
{
    const Vec3d q = world2LocalEditCS_D(snap.edgePoint);
    // A plan direction is the same in the model's and the drawing's frame.
    return std::make_unique<DesignGeometry::RampEndBaselines::Baseline>(Vec2d(q.x, q.y),
                                                                       Vec2d(snap.direction.x, snap.direction.y));
}

std::shared_ptr<DesignGeometry::IFeaturePropertyProvider>
RampDrawTool::createFeaturePropertyProvider(const std::shared_ptr<DesignGeometry::DrawToolController>& controller) const
{
    auto provider = ComponentRoadDrawTool::createFeaturePropertyProvider(controller);
    auto* creation = dynamic_cast<DesignGeometry::DesignGeometryCreationFeaturePropertyProvider*>(provider.get());
    if (creation && controller)
        creation->addSubProvider(std::make_shared<DesignGeometry::RampEndAnglesFeaturePropertySubProvider>(
            controller->designGeometry(), endBaselines));
    return provider;
}

std::shared_ptr<RampDrawTool::CustomBindingHandlers> RampDrawTool::createCustomBindingHandlers() const
{
    std::shared_ptr<CustomBindingHandlers> handlers = ComponentRoadDrawTool::createCustomBindingHandlers();
    if (!handlers)
        handlers = std::make_shared<CustomBindingHandlers>();
    (*handlers)[DesignGeometry::RampEndAnglesFeaturePropertySubProvider::_endAngle_Str()].push_back(
        std::make_shared<DesignGeometry::Anno::AngleAnnoBindingHandler>());
    return handlers;
}

std::optional<Vec3d> RampDrawTool::findCenterlineTieInPoint(const RoadEdgeSnap& snap, bool sideFlag) const
{
    KvonView* view = View();
    Database* db = view ? view->Db() : nullptr;
    const auto geometry =
        db && snap.road.featureID > 0 ? DesignGeometryFeaturizerBase::LoadDefinition(db, snap.road.featureID) : nullptr;
    if (!geometry)
        return std::nullopt;
    const auto& horizontal = geometry->getConstraintManager()->horizontal();
    const auto evaluate = [&geometry](double station, Vec2d& point, Vec2d& direction) {
        Vec3d centre;
        if (!rampCentreline(*geometry, station, centre, direction))
            return false;
        point = Vec2d(centre.x, centre.y);
        return true;
    };
    const bool rightHand = !view->Model() || view->Model()->RightSideDriving();
    const std::optional<double> station =
        RampGeometry::tieInStation(evaluate, snap.station, Vec2d(snap.edgePoint.x, snap.edgePoint.y),
                                   horizontal.startStation(), horizontal.endStation(), rightHand, sideFlag);
    Vec3d point;
    Vec2d direction;
    if (!station || !rampCentreline(*geometry, *station, point, direction))
        return std::nullopt;
    return point;
}

double RampDrawTool::terrainElevation(const Vec3d& local)
{
    const Vec3d world = localEdit2World_D(Vec3d(local.x, local.y, 0.0));
    const auto ground = DesignGeometryGround::OfView([this]() -> const KvonView* { return View(); });
    double z = 0.0;
    if (!ground(world.x, world.y, z) || !std::isfinite(z))
        return std::numeric_limits<double>::quiet_NaN();
    return world2LocalEditCS_D(Vec3d(world.x, world.y, z)).z;
}

void RampDrawTool::finishDraw()
{
    auto* featurizer = m_controller ? dynamic_cast<RampFeaturizer*>(m_controller->featurizer()) : nullptr;
    Vec3d first;
    Vec3d last;
    if (!m_controller) {
        ComponentRoadDrawTool::finishDraw();
        return;
    }
    if (!featurizer || !m_controller->getFirstGeomPoint(first) || !m_controller->getLastGeomPoint(last)) {
        KVON_LOG(Log::Warning, "Failed to get geometry information of start and end points");
        ComponentRoadDrawTool::finishDraw();
        return;
    }
    const int lanes = classifyRampAssembly();
    const bool rightHand = !View() || !View()->Model() || View()->Model()->RightSideDriving();
    const bool side = rightHand ? lanes == 2 : lanes == 1;
    struct End {
        Vec3d point;
        bool atStart;
        bool side;
        RoadEdgeSnap snap;
        double length = 0.0;
    };
    End ends[2] = {{first, true, side, {}}, {last, false, !side, {}}};
    for (End& end : ends) {
        auto found = std::find_if(edgeSnaps.begin(), edgeSnaps.end(), [&end](const auto& entry) {
            return std::fabs(entry.first.x - end.point.x) <= rampSnapTolerance
                   && std::fabs(entry.first.y - end.point.y) <= rampSnapTolerance;
        });
        if (found == edgeSnaps.end()) {
            KVON_LOG(Log::Warning, "Failed to get road edge data");
            continue;
        }
        RoadEdgeSnap& snap = found->second;
        snap.centerlinePoint = findCenterlineTieInPoint(snap, end.side).value_or(snap.centerlinePoint);
        const Vec3d tieIn = world2LocalEditCS_D(snap.centerlinePoint);
        // Both heights in the drawing's frame, as the ramp's profile takes them.
        snap.tieInElevation = tieIn.z;
        snap.edgeElevation = world2LocalEditCS_D(snap.edgePoint).z;
        // The core's prepend flag: the start's line goes before the first point.
        if (!m_controller->extendGeometryWithLine(tieIn, end.atStart))
            KVON_LOG(Log::Warning, "Failed to add line segment from edge to centerline");
        end.length = std::hypot(tieIn.x - end.point.x, tieIn.y - end.point.y);
        end.snap = snap;
    }
    const double total = featurizer->getTotalLength();
    featurizer->setStationElevationMap(RampGeometry::stationElevationMap(
        ends[0].length, ends[1].length, total, ends[0].snap, ends[1].snap, terrainElevation(first),
        terrainElevation(last)));
    ComponentRoadDrawTool::finishDraw();
}

void RampDrawTool::teardown()
{
    edgeSnaps.clear();
    endBaselines->startBaseline.reset();
    endBaselines->endBaseline.reset();
    hoverSnap = HoverSnap();
    ComponentRoadDrawTool::teardown();
    uiplatform::service::UITooltipManager::HideCurrentTip();
}

} // namespace kvon
