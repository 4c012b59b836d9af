/*
 * Lets the user select, resize, split and delete the grading zones along a road's two sides, and
 * add transitions and retaining walls. refreshSelection is the hub: it reads the selected zone
 * anew and rebuilds mesh, outlines, labels and grips, or leaves the grips to the terrain's grading
 * UI. Edits go from a grip, menu or picker to the road's zone editor and are then stored by
 * commitGradingEdit as one undo step. The occupied ranges, bridges and junctions, are read at
 * construction and shape the snapping, the grip limits and the pickers.
 */
#include "CFGradingZoneEditGizmo.h"

#include <Framework/Analytics/ContextMenuLogger.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/CFGradingStationPickerTool.h>
#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/ContextMenuCFGradingZone.h>
#include <Framework/Tools/DrawTools/CFGradingTransitionStationPickerTool.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/FootprintGripPath.h>
#include <Framework/Tools/DrawTools/GradingAnnotations.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>
#include <Framework/Tools/DrawTools/GradingRangeGrip.h>
#include <Framework/Tools/DrawTools/GradingUiHandlerMgr.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/RoadGradingPropertyProvider.h>
#include <Framework/Tools/DrawTools/RoadsideGradingStationConvertor.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/StationPicker.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_Visualization/GeomScene.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

using IC = AppLayer::InteractionContext;

namespace {

// Room kept between a transition's far end and the zone's ends.
constexpr double kTransitionMargin = 5.0;
constexpr double kTransitionMaxLength = 100.0;
// Shortest zone a move or split may leave, and the change of a station up to which an end counts
// as unmoved.
constexpr double kGradingStationTol = 1e-3;
// Length that grips leave to a zone, and the room kept before or behind an occupied range.
constexpr double kGradingMinZone = 5.0;
// Points of the edge lines at least every this many metres.
constexpr double kEdgeLineStep = 10.0;
constexpr double kTickLength = 30.0;

QString gradingUndo(const char* text)
{
    return QCoreApplication::translate("Undo", text);
}

Dom gradingValue(const GradingData& data)
{
    Dom body;
    data.to(body);
    return body;
}

} // namespace

// The occupied ranges must be there before refreshSelection, which snaps the labels and grips to
// them; later refreshes reuse them without reading again.
CFGradingZoneEditGizmo::CFGradingZoneEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked,
                                               const int* editMode)
    : CFZoneEditGizmo(tool, localCS, picked, editMode)
{
    clearSelectedZone();
    loadOccupiedRanges();
    setTransitionEdited(true);
    refreshSelection();
}

// The signals are cut first, so a picker or the grading UI cannot call into a gizmo half taken
// down. The grips were handed to the tool: they are marked done rather than deleted, and the
// guarded pointers are null for grips already gone.
CFGradingZoneEditGizmo::~CFGradingZoneEditGizmo()
{
    signals::disconnect_all(m_pickerConnections, true);
    signals::disconnect_all(m_gradingUiConnections, true);
    m_gradingUiManager.reset();
    clearLabels();
    for (GradingRangeGrip* grip : {m_startGrip.data(), m_endGrip.data()})
        if (grip)
            grip->SetDone();
}

GradingRangeGrip* CFGradingZoneEditGizmo::startGrip() const
{
    return m_startGrip.data();
}

GradingRangeGrip* CFGradingZoneEditGizmo::endGrip() const
{
    return m_endGrip.data();
}

// Gathers bridges and junction stretches into one sorted list of station ranges. Without a road
// the list is left empty, and without a database it holds the bridges alone.
void CFGradingZoneEditGizmo::loadOccupiedRanges()
{
    m_occupiedRanges.clear();
    const auto road = constRoadModel();
    if (!road)
        return;
    StationRanges ranges;
    ModelCore::RoadStructureList bridges;
    if (road->getStructures(bridges, true))
        for (const ModelCore::RoadStructure& bridge : bridges)
            ranges.add(bridge.startStation, bridge.endStation);
    // The stretches the road's junctions cover: there the junction grades.
    DrawToolBase* owner = tool();
    KvonView* view = owner ? owner->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    // The gizmo edits the road's design definition; junctions name the road.
    const ClassFeatureID id = db ? DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(
                                       db, featureInfo().classFeatureID())
                                 : ClassFeatureID();
    if (db && id.isValid()) {
        DatabaseTable row(db, id.classID);
        const BBox2d extent = row.getTableDef() && row.queryID(id.featureID) ? row.getExtent() : BBox2d();
        row.endQuery();
        const auto horizontal = road->horizontalGeometry();
        const double start = horizontal ? horizontal->getStartStation() : 0.0;
        // Cut-backs count from the road's start, so its start station is added: 0 to 25 on a road
        // starting at 1000 becomes 1000 to 1025.
        for (const auto& cut : JunctionCutBacks::ForRoad(db, id, extent))
            ranges.add(start + cut.first, start + cut.second);
    }
    ranges.sort(true);
    m_occupiedRanges = ranges.ranges();
}

// Resolved afresh from the selected part index at each call, so it follows edits and selection.
// With no context the index is -1; callers must test isRoadSide and gradingData before using the
// result.
GradingZoneInfo CFGradingZoneEditGizmo::currentZone() const
{
    const IC* ic = context();
    const auto road = constRoadModel();
    return GradingZoneInfo::ofPart(road ? road->zoneReader().get() : nullptr, ic ? ic->getZoneSelectionIndex() : -1);
}

GradingZoneInfo CFGradingZoneEditGizmo::zoneOfKey(const GradingZoneInfo::Key& key) const
{
    const auto road = constRoadModel();
    return GradingZoneInfo::ofKey(road ? road->zoneReader().get() : nullptr, key);
}

// Drops what was built for the former zone, then builds in a fixed order: updateMeshes fills
// m_gradingScene, the mesh provider takes that scene, and createRangeGrip hands the provider to
// the grips. Another order would leave them with an old mesh or none.
void CFGradingZoneEditGizmo::refreshSelection()
{
    // A rebuild of the base may ask again while this one runs.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const GradingZoneInfo zone = currentZone();
    m_meshProvider.reset();
    clearZoneShapes();
    if (zone.gradingData && zone.isRoadSide() && tool()) {
        updateMeshes(zone);
        // The provider gets a whole number, cut and not rounded: a limit of 12.7 gives 12, and 0
        // or less gives 100.
        const double limit = zone.gradingData->getGradingLimit();
        m_meshProvider = std::make_shared<ui::GradingMeshProvider>(m_gradingScene, MakeRoadWidthSolver(constRoadModel()),
                                                                   zone.side, limit > 0.0 ? std::trunc(limit) : 100.0);
        drawZones(zone);
        // In Tessaly mode the terrain library's gradings give the grips;
        // where it has none filed for the zone the road's own edges do.
        if (startGradingUi()) {
            clearLabels();
            retireRangeGrips();
        } else {
            buildLabels();
            buildRangeGrips();
        }
    } else {
        signals::disconnect_all(m_gradingUiConnections, true);
        m_gradingUiManager.reset();
        clearLabels();
        buildRangeGrips();
    }
    m_refreshing = false;
}

// Answers whether the terrain's grading UI has something to show for the zone; on false
// refreshSelection falls back to its own labels and grips. The manager is kept between calls and
// made again when the selected part differs from m_gradingUiPart. It may exist even when the
// answer is false.
bool CFGradingZoneEditGizmo::startGradingUi()
{
    DrawToolBase* owner = tool();
    KvonView* view = owner ? owner->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    if (!db || !db->IsTessalyMode() || !context())
        return false;
    // Another zone selected: its own grading.
    if (m_gradingUiManager && m_gradingUiPart != context()->getZoneSelectionIndex()) {
        signals::disconnect_all(m_gradingUiConnections, true);
        m_gradingUiManager.reset();
    }
    if (!m_gradingUiManager) {
        m_gradingUiPart = context()->getZoneSelectionIndex();
        const ClassFeatureID asset
            = DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, featureInfo().classFeatureID());
        auto provider = std::make_shared<RoadGradingPropertyProvider>(
            owner->localEditCS(), ObjectInfo(asset, context()->getZoneSelectionIndex()), db);
        m_gradingUiManager = std::make_shared<GradingUiHandlerMgr>(owner, provider);
        m_gradingUiManager->setStationConvertor(
            std::make_shared<RoadsideGradingStationConvertor>(roadModel(), owner->localEditCS()));
        // The UI is filled before the signal is connected, so stations announced during the
        // filling do not come back as edits.
        m_gradingUiManager->synchronizeUI();
        m_gradingUiConnections += m_gradingUiManager->boundaryStationChanged.connect(
            [this](double station, bool isStart) { onBoundaryStationChanged(station, isStart); });
    }
    return !m_gradingUiManager->grips().empty() || !m_gradingUiManager->annotations().empty();
}

// Compares the canvas's scene number with the one updateMeshes noted. A difference leads to a full
// refresh in place of the manager's own update; the base is updated in both cases.
bool CFGradingZoneEditGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone())
        return true;
    // The tiles were made again (after a commit, say): so is the mesh.
    const ICanvas* c = tool() ? tool()->canvas() : nullptr;
    if (c && c->getSceneTransactionNumber() != m_sceneTransactionNumber)
        refreshSelection();
    else if (m_gradingUiManager)
        m_gradingUiManager->onGizmoUpdate(mouseX, mouseY, time);
    return CFZoneEditGizmo::onGizmoUpdate(mouseX, mouseY, time);
}

bool CFGradingZoneEditGizmo::OnMousePosition(const MouseEvent& event)
{
    if (m_gradingUiManager && m_gradingUiManager->onMousePosition(event))
        return true;
    return CFZoneEditGizmo::OnMousePosition(event);
}

// Keys go to the grading UI first, then to the base. Escape is special: the base handles it but
// its answer is dropped, since leaving the grading mode has to follow. The result is then true
// whenever there is a context and an edit tool, even if no grading was selected.
bool CFGradingZoneEditGizmo::KeyTest(int key)
{
    if (m_gradingUiManager && m_gradingUiManager->keyTest(key))
        return true;
    if (key != Qt::Key_Escape)
        return CFZoneEditGizmo::KeyTest(key);
    IC* ic = context();
    auto* editTool = dynamic_cast<EditTool*>(tool());
    CFZoneEditGizmo::KeyTest(key);
    if (!ic || !editTool)
        return false;
    // Escape leaves the grading altogether: the road stays selected, the
    // stack leaves its grading mode and the panels it hid come back.
    if (roadModel() && ic->isRoadGradingSubSelected()) {
        ObjectInfo road = ic->getActiveRoadModelSubSelection();
        road.setFeaturePart(0);
        ic->setActiveRoadModelSubSelection(road, nullptr);
        ic->fireRoadGradingSelected(false);
        editTool->UpdateGizmos(true);
    }
    return true;
}

// Projects the pixel onto the terrain and tests the hit against the zones' bands in plan, side 0
// before side 1. The first band that holds it wins. A miss gives a default zone, which callers
// tell by isRoadSide.
GradingZoneInfo CFGradingZoneEditGizmo::zoneAtPixel(float x, float y) const
{
    DrawToolBase* owner = tool();
    const auto road = constRoadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    Vec3d world;
    if (!owner || !reader || !owner->HitTestTerrain(x, y, world))
        return GradingZoneInfo();
    const Vec3d p = owner->world2LocalEditCS_D(world);
    for (const int side : {0, 1})
        for (const GradingZoneInfo::Key& key : GradingZoneInfo::zonesOfSide(reader.get(), side)) {
            const GradingZoneInfo zone = zoneOfKey(key);
            std::vector<Vec3d> ring, outer;
            if (!zoneFootprint(zone, ring, outer))
                continue;
            // The outer line is appended backwards, so the ring goes out along one line and back
            // along the other; in the same order it would cross itself.
            ring.insert(ring.end(), outer.rbegin(), outer.rend());
            // Even-odd over the band's ring, in plan.
            bool in = false;
            // Counts the edges to the right of the point. In a ring 0 to 10 by 0 to 4, point (3,
            // 2) has the edge at x = 10 on its right and not the one at x = 0: one crossing, so
            // inside. Level edges fail the first test, which keeps the divisor from being zero.
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].y > p.y) != (ring[j].y > p.y)
                    && p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
                    in = !in;
            if (in)
                return zone;
        }
    return GradingZoneInfo();
}

bool CFGradingZoneEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    // Cleared before the early returns, so a press taken by the grading UI cannot leave an old
    // mark for the release.
    m_pressedOnGrading = false;
    if (event.button == Qt::LeftButton && m_gradingUiManager && m_gradingUiManager->onMouseButtonDown(event))
        return true;
    const bool taken = CFZoneEditGizmo::OnMouseButtonDown(event);
    if (event.button != Qt::LeftButton || activeGrip()
        || (taken && (event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))))
        return taken;
    // The view draws a graded slope as the road's own faces, so the base
    // takes a press there for one on the road: the zone under it wins.
    m_pressedOnGrading = zoneAtPixel(event.x, event.y).isRoadSide();
    m_pressAt = Vec2f(event.x, event.y);
    return m_pressedOnGrading || taken;
}

// Finishes a press that began on a grading: the zone under the release is selected, unless the
// pointer was dragged or has left the gradings, which gives false. A click on the zone already
// selected is taken without selecting it again.
bool CFGradingZoneEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (event.button != Qt::RightButton && m_gradingUiManager && m_gradingUiManager->onMouseButtonUp(event))
        return true;
    const bool onGrading = m_pressedOnGrading;
    m_pressedOnGrading = false;
    if (!onGrading)
        return CFZoneEditGizmo::OnMouseButtonUp(event);
    const GradingZoneInfo zone = zoneAtPixel(event.x, event.y);
    if (CFGripGizmoBase::isDrag(m_pressAt.x, m_pressAt.y, event.x, event.y) || !zone.isRoadSide())
        return false;
    if (zone.key != currentZone().key)
        selectZone(zone.key);
    return true;
}

// The zone's ends, snapped onto the ends of occupied ranges within 0.01. The stored stations stay
// as they are, which is why updateZoneStations compares with both.
std::pair<double, double> CFGradingZoneEditGizmo::snappedRange(const GradingZoneInfo& zone) const
{
    const StationRanges occupied(m_occupiedRanges);
    std::pair<double, double> range(zone.startStation, zone.endStation);
    occupied.snap(range.first, 1, 0.01);
    occupied.snap(range.second, 2, 0.01);
    return range;
}

// Builds both edges of the road between two stations in the local edit frame, with `edge` on the
// zone's side and `companion` opposite. The stations may come in either order. A sample the road
// cannot answer is skipped; with fewer than two left the call fails and the outputs are untouched.
bool CFGradingZoneEditGizmo::zoneEdgeLines(double start, double end, int side, SightAnalysisRoadLine& edge,
                                           SightAnalysisRoadLine& companion) const
{
    const auto road = constRoadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    const auto solver = MakeRoadWidthSolver(road);
    if (!horizontal || !solver || !tool() || !std::isfinite(start) || !std::isfinite(end))
        return false;
    if (start > end)
        std::swap(start, end);
    std::vector<double> stations{start};
    // Samples the start, the multiples of 10 strictly between, and the end: 12 to 35 gives 12, 20,
    // 30, 35. From 20 the next is 30, so the start is not doubled. An infinite end would keep this
    // loop running, hence the isfinite test above.
    for (double s = (std::floor(start / kEdgeLineStep) + 1.0) * kEdgeLineStep; s < end; s += kEdgeLineStep)
        stations.push_back(s);
    if (end > start)
        stations.push_back(end);
    // Side A is the road's left, side B its right: the sides its gradings
    // are filed and drawn on.
    std::vector<Vec3d> right, left;
    std::vector<double> along;
    for (const double station : stations) {
        Vec3d p, centre;
        ModelCore::HorizLocation at;
        double w1 = 0.0, w2 = 0.0;
        if (!horizontal->getPointAtStation(station, p) || !horizontal->getGeomDataNearPoint(p, at)
            || !solver->getRoadWidths(station, w1, w2))
            continue;
        if (road->centrelinePoint(station, centre))
            p.z = centre.z;
        const double length = std::hypot(at.direction.x, at.direction.y);
        if (!(length > 0.0))
            continue;
        // The direction turned clockwise, so it points right: heading (0, 1) gives (1, 0). Both
        // widths are laid off along it, so the left one has to be negative: w1 = -4 and w2 = 4 put
        // an edge 4 to each side.
        const Vec3d n(at.direction.y / length, -at.direction.x / length, 0.0);
        right.push_back(tool()->world2LocalEditCS_D(p + n * w2));
        left.push_back(tool()->world2LocalEditCS_D(p + n * w1));
        along.push_back(station);
    }
    if (along.size() < 2)
        return false;
    SightAnalysisRoadLine a(left, along), b(right, along);
    edge = side == RoadSideGrading_SideB ? b : a;
    companion = side == RoadSideGrading_SideB ? a : b;
    return true;
}

bool CFGradingZoneEditGizmo::labelPolylines(double start, double end, int side, std::vector<Vec3d>& edge,
                                            std::vector<Vec3d>& startTick, std::vector<Vec3d>& endTick) const
{
    SightAnalysisRoadLine line, companion;
    if (!zoneEdgeLines(start, end, side, line, companion))
        return false;
    edge = line.rawPoints();
    // Across the road, towards its other edge (inwards also on a road
    // without width).
    const double sign = side == RoadSideGrading_SideB ? -1.0 : 1.0;
    const auto tick = [&line, sign](const Vec3d& from, const Vec3d& towards, double distance) {
        Vec3d d = towards - from;
        // Where both edges meet, the edge's tangent is turned instead: clockwise on side A and the
        // other way on side B, which points inwards from either. Written with a negation, the test
        // also catches a NaN length.
        if (!(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > 1e-9)) {
            Vec3d p;
            Vec2d t;
            line.GetPointByDistance(distance, p, t);
            d = Vec3d(t.y, -t.x, 0.0) * sign;
        }
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Stretched to 30: across a road 8 wide the factor is 30 / 8 = 3.75. Without a direction
        // the line is one point given twice.
        return std::vector<Vec3d>{from, length > 0.0 ? from + d * (kTickLength / length) : from};
    };
    startTick = tick(line.rawPoints().front(), companion.rawPoints().front(), 0.0);
    endTick = tick(line.rawPoints().back(), companion.rawPoints().back(), line.length());
    return true;
}

// Gives a zone's band as two lines paired point by point, which updateMeshes relies on. The slope
// filed with the terrain is preferred; failing that, the road's edge is pushed outwards by the
// grading limit and laid on the ground. Where no ground is found the edge's elevation is kept.
bool CFGradingZoneEditGizmo::zoneFootprint(const GradingZoneInfo& zone, std::vector<Vec3d>& inner,
                                           std::vector<Vec3d>& outer) const
{
    if (!zone.gradingData)
        return false;
    if (gradedSlope(zone, inner, outer))
        return true;
    SightAnalysisRoadLine edge, companion;
    if (!zoneEdgeLines(zone.startStation, zone.endStation, zone.side, edge, companion))
        return false;
    const double reach = std::max(0.0, zone.gradingData->getGradingLimit());
    const auto ground = DesignGeometryGround::Of(tool());
    inner = edge.rawPoints();
    outer.clear();
    // Outwards: side A lies left of the road, side B right.
    const double sign = zone.side == RoadSideGrading_SideB ? 1.0 : -1.0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // Takes the segment that starts at this point; the last point takes the one before it. Of
        // four points, i = 3 gives j = 3 and k = 2. This needs at least two points, which
        // zoneEdgeLines sees to.
        const std::size_t j = std::min(i + 1, inner.size() - 1), k = j == i ? i - 1 : i;
        const double dx = inner[j].x - inner[k].x, dy = inner[j].y - inner[k].y;
        const double length = std::hypot(dx, dy);
        Vec3d p = length > 0.0 ? inner[i] + Vec3d(dy, -dx, 0.0) * (sign * reach / length) : inner[i];
        const Vec3d world = tool()->localEdit2World_D(p);
        double z = 0.0;
        if (ground && ground(world.x, world.y, z))
            p.z = tool()->world2LocalEditCS_D(Vec3d(world.x, world.y, z)).z;
        outer.push_back(p);
    }
    return outer.size() >= 2;
}

// Looks for a grading filed with the terrain under this road and part, and takes the first whose
// tied edge and daylight line have equally many points, at least two. The outputs are cleared once
// such a grading is found, so on false they are as before.
bool CFGradingZoneEditGizmo::gradedSlope(const GradingZoneInfo& zone, std::vector<Vec3d>& edge,
                                         std::vector<Vec3d>& daylight) const
{
    DrawToolBase* owner = tool();
    KvonView* view = owner ? owner->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    if (!db || zone.partId < 0)
        return false;
    const ClassFeatureID asset
        = DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, featureInfo().classFeatureID());
    TerrainAPI terrain(db);
    const std::vector<std::wstring> names = terrain.queryOperations(TerrainAPI::OperationFilter(
        ObjectInfo(asset, zone.partId), 0, std::wstring(), BBox2d(), TerrainOperationType_Any));
    for (const std::wstring& name : names) {
        const auto grading = std::dynamic_pointer_cast<const Grading>(terrain.queryOperation(name));
        if (!grading)
            continue;
        // The view draws a slope only where both lines pair up point by point.
        const std::vector<Vec3d>& tied = grading->tiedEdge();
        const std::vector<Vec3d>& day = grading->boundaries().daylight;
        if (tied.size() < 2 || tied.size() != day.size())
            continue;
        edge.clear();
        daylight.clear();
        for (std::size_t i = 0; i < tied.size(); ++i) {
            edge.push_back(owner->world2LocalEditCS_D(tied[i]));
            daylight.push_back(owner->world2LocalEditCS_D(day[i]));
        }
        return true;
    }
    return false;
}

// Builds the triangles the mesh provider works on from this zone and its two direct neighbours, so
// the mesh runs on past the zone's ends. A zone without a footprint is left out. With no triangle
// at all m_gradingScene is null.
bool CFGradingZoneEditGizmo::updateMeshes(const GradingZoneInfo& zone)
{
    const auto road = constRoadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    const ICanvas* c = tool() ? tool()->canvas() : nullptr;
    // Noted even when no mesh results, so onGizmoUpdate does not refresh again for the same scene.
    m_sceneTransactionNumber = c ? c->getSceneTransactionNumber() : 0;
    auto scene = std::make_shared<GeomScene>();
    std::vector<GradingZoneInfo> zones{zone};
    GradingZoneInfo::Key other;
    for (const bool next : {false, true})
        if (GradingZoneInfo::neighbour(reader.get(), zone.key, next, other))
            zones.push_back(zoneOfKey(other));
    for (const GradingZoneInfo& z : zones) {
        std::vector<Vec3d> inner, outer;
        if (!zoneFootprint(z, inner, outer))
            continue;
        // Two triangles for each pair of neighbouring points: lines of three points give four
        // triangles.
        for (std::size_t i = 0; i + 1 < inner.size(); ++i) {
            scene->addTriangle(inner[i], outer[i], inner[i + 1]);
            scene->addTriangle(inner[i + 1], outer[i], outer[i + 1]);
        }
    }
    m_gradingScene = scene->triangleCount() > 0 ? scene : nullptr;
    return bool(m_gradingScene);
}

void CFGradingZoneEditGizmo::clearZoneShapes()
{
    for (const int id : m_zoneOutlineShapes)
        removeShape(id);
    m_zoneOutlineShapes.clear();
    for (int* id : {&m_selectedGradingOutline, &m_selectedGradingFill}) {
        if (*id != -1)
            removeShape(*id);
        *id = -1;
    }
}

// The bands are lifted by the markup offset, so they do not lie in the surface they mark. The
// selected zone's ids are held apart from the others. clearZoneShapes must run first, or the
// former ids would be overwritten and their shapes left standing.
void CFGradingZoneEditGizmo::drawZones(const GradingZoneInfo& zone)
{
    const auto road = constRoadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    const Vec3d lift(0.0, 0.0, PlaygroundGenerator::markupHeighOffset());
    const auto lifted = [&lift](std::vector<Vec3d> points) {
        for (Vec3d& p : points)
            p = p + lift;
        return points;
    };
    // Every zone of the side outlined, so its boundaries show; the selected
    // one filled as well.
    for (const GradingZoneInfo::Key& key : GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex)) {
        const GradingZoneInfo z = zoneOfKey(key);
        std::vector<Vec3d> inner, outer;
        if (!zoneFootprint(z, inner, outer))
            continue;
        inner = lifted(inner);
        outer = lifted(outer);
        if (key == zone.key) {
            m_selectedGradingOutline = addBandOutline(inner, outer, outlineColour());
            m_selectedGradingFill = addBandFill(inner, outer, fillColour());
            setTransitionEdited(true);
        } else if (const int id = addBandOutline(inner, outer, outlineColour()); id != -1) {
            m_zoneOutlineShapes.push_back(id);
        }
    }
}

void CFGradingZoneEditGizmo::clearLabels()
{
    ICanvas* c = tool() ? tool()->canvas() : nullptr;
    AnnoAPI* anno = c ? c->getAnnoAPI() : nullptr;
    for (AnnoID& id : m_labelIds)
        if (anno)
            anno->removeAnno(id);
    m_labelIds.clear();
}

void CFGradingZoneEditGizmo::setLabelsVisible(bool visible)
{
    ICanvas* c = tool() ? tool()->canvas() : nullptr;
    if (AnnoAPI* anno = c ? c->getAnnoAPI() : nullptr)
        for (const AnnoID id : m_labelIds)
            anno->showOrHideAnno(id, visible);
}

// Labels the zone with its snapped ends, not the stored ones, so the text agrees with the grips,
// which are placed at the same stations.
void CFGradingZoneEditGizmo::buildLabels()
{
    clearLabels();
    const GradingZoneInfo zone = currentZone();
    ICanvas* c = tool() ? tool()->canvas() : nullptr;
    AnnoAPI* anno = c ? c->getAnnoAPI() : nullptr;
    if (!anno || !roadModel() || !zone.isRoadSide())
        return;
    const auto range = snappedRange(zone);
    std::vector<Vec3d> edge, startTick, endTick;
    if (!labelPolylines(range.first, range.second, zone.side, edge, startTick, endTick))
        return;
    // On side A the edge is handed over from its end to its start; the end lines and stations keep
    // their order.
    if (zone.side == RoadSideGrading_SideA)
        std::reverse(edge.begin(), edge.end());
    for (std::vector<Vec3d>* line : {&edge, &startTick, &endTick})
        for (Vec3d& p : *line)
            p = tool()->localEdit2World_D(p);
    GradingAnnotations::addLengthAndStations(*anno, edge, startTick, endTick, std::fabs(range.second - range.first),
                                             range.first, range.second, m_labelIds);
}

// Lengths a zone may take: from 5 upwards without limit for editable grading, 5 to 100 for the
// rest. gripStationLimits widens them for a zone that already lies outside.
std::pair<double, double> CFGradingZoneEditGizmo::zoneLengthBounds(const GradingZoneInfo& zone)
{
    return {kGradingMinZone, zone.hasEditableGrading() ? std::numeric_limits<double>::max() : kTransitionMaxLength};
}

// Moves one end of `range` because of occupied ranges that reach into it. Take 0 to 200 with 80 to
// 100 occupied. A soft move of the start gives 75 to 200 and one of the end 0 to 105, so the
// occupied range stays in with 5 beyond it. A hard move clears it: 100 to 200, or 0 to 80. The
// ranges are visited in rising order, so a moved start settles at the last one and a moved end at
// the first.
void CFGradingZoneEditGizmo::clampToOccupiedRanges(bool moveStart, bool keepExactEdges, bool hard,
                                                   std::pair<double, double>& range) const
{
    const auto edge = [&](double x, double y) {
        if (!StationRanges::stationInRange(x, std::min(range.first, range.second),
                                           std::max(range.first, range.second)))
            return;
        // 1e-8 is the square of 0.0001: an occupied end that close to an end of the range causes
        // no soft move.
        if (!hard && keepExactEdges
            && ((range.first - x) * (range.first - x) <= 1e-8 || (range.second - x) * (range.second - x) <= 1e-8))
            return;
        if (moveStart) {
            if (hard) {
                range.first = x;
                return;
            }
            // With less than 5 before the occupied range the start goes to the tested end instead:
            // for 78 to 200 with 80 to 100 occupied it becomes 80, and the second call makes it
            // 100.
            const double v = std::min(x, y) - kGradingMinZone;
            range.first = v < range.first ? x : v;
        } else {
            if (hard) {
                range.second = x;
                return;
            }
            const double v = std::max(x, y) + kGradingMinZone;
            range.second = v > range.second ? x : v;
        }
    };
    for (const auto& occupied : m_occupiedRanges) {
        edge(occupied.first, occupied.second);
        edge(occupied.second, occupied.first);
    }
}

// Finds how far the boundary at one end of the zone may go. It walks over carried zones, which
// move along whole, to the zone that gives or takes the length, then fits the boundary between
// both zones' shortest and longest lengths. It gives false when there is no such neighbour, so the
// outer ends of a side get no grip, or when no room is left.
bool CFGradingZoneEditGizmo::gripStationLimits(const GradingZoneInfo& zone, bool isStart, double& minimum,
                                               double& maximum) const
{
    const auto road = constRoadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || !zone.isRoadSide())
        return false;
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex);
    const auto at = std::find(keys.begin(), keys.end(), zone.key);
    if (at == keys.end())
        return false;
    const int d = isStart ? -1 : 1;
    int64_t i = int64_t(at - keys.begin()) + d;
    double carried = 0.0;
    GradingZoneInfo neighbour;
    for (;; i += d) {
        if (i < 0 || i >= int64_t(keys.size()))
            return false;
        neighbour = zoneOfKey(keys[std::size_t(i)]);
        if (!neighbour.isCarried())
            break;
        carried += neighbour.endStation - neighbour.startStation;
    }
    auto [minLen, maxLen] = zoneLengthBounds(zone);
    const double g0 = neighbour.hasEditableGrading() ? std::numeric_limits<double>::max() : kTransitionMaxLength;
    const auto ordered = [](std::pair<double, double> r) {
        if (r.first > r.second)
            std::swap(r.first, r.second);
        return r;
    };
    auto own = ordered(snappedRange(zone));
    // Both zones are cut back at the end away from the shared boundary, and each is cut hard when
    // the other has no editable grading.
    clampToOccupiedRanges(!isStart, true, !neighbour.hasEditableGrading(), own);
    auto other = ordered(snappedRange(neighbour));
    clampToOccupiedRanges(isStart, false, !zone.hasEditableGrading(), other);
    const double u = own.first, t = own.second, c = other.first, b = other.second;
    const double w = std::fabs(t - u);
    // A zone already outside its bounds keeps its present length as the bound: one 3 long may stay
    // 3, a transition of 130 may stay 130.
    minLen = std::min(minLen, w);
    maxLen = std::max(maxLen, w);
    const double e = std::fabs(b - c);
    const double f = std::min(e, kGradingMinZone);
    const double g = std::max(e, g0);
    if (isStart) {
        // Neighbour 40 to 100 and own zone 100 to 200, both editable, nothing carried: 40 + 5 = 45
        // up to 200 - 5 = 195. If the neighbour is a transition it may be 100 long at most, so the
        // upper limit falls to 140. A carried zone of 10 between the two raises the lower limit by
        // 10.
        minimum = c + f + carried;
        if (t - minimum > maxLen)
            minimum = t - maxLen;
        maximum = t - minLen;
        if (t - minLen - carried - c > g)
            maximum = c + g + carried;
    } else {
        minimum = u + minLen;
        if (b - carried - minimum > g)
            minimum = b - g - carried;
        maximum = b - f - carried;
        if (b - f - carried - u > maxLen)
            maximum = u + maxLen;
    }
    return minimum < maximum;
}

// The grip's path is the road's edge between the two limits, so the path itself holds the allowed
// stations. Null comes back without an edit tool or an edge, and that end of the zone then has no
// grip.
GradingRangeGrip* CFGradingZoneEditGizmo::createRangeGrip(double minimum, double maximum, double station, bool isStart)
{
    const GradingZoneInfo zone = currentZone();
    auto* editTool = dynamic_cast<EditTool*>(tool());
    SightAnalysisRoadLine edge, companion;
    if (!editTool || !zoneEdgeLines(minimum, maximum, zone.side, edge, companion))
        return nullptr;
    Vec3d position;
    double distance = 0.0;
    // -1 means the station was not found on the line; the grip then goes to the line's start for a
    // station at or below the minimum, else to its end.
    if (edge.GetPointByStation(station, position, distance) == -1) {
        Vec2d direction;
        edge.GetPointByDistance(station <= minimum ? 0.0 : edge.length(), position, direction);
    }
    const StationRanges occupied = StationRanges(m_occupiedRanges).getRangesIntersectWith(minimum, maximum);
    auto path = std::make_shared<FootprintGripPath>(edge, occupied.ranges());
    m_footprintPaths.push_back(path);
    auto* grip = new GradingRangeGrip(editTool, editTool->localEditCS(), path.get(), {position, station}, isStart);
    // A retired grip waits for the tool to delete it: it keeps its path.
    grip->keepPath(path);
    grip->setMeshProvider(m_meshProvider);
    editTool->AddGizmo(grip, true);
    return grip;
}

// Marks the grips done and lets go of them; deleting is left to the tool. The list of paths can be
// emptied at once because keepPath left each grip a share in its own.
void CFGradingZoneEditGizmo::retireRangeGrips()
{
    for (QPointer<GradingRangeGrip>* grip : {&m_startGrip, &m_endGrip}) {
        if (*grip)
            (*grip)->SetDone();
        *grip = nullptr;
    }
    m_footprintPaths.clear();
}

// The old pair is retired even when no new one follows. A carried zone gets no grips, since it
// moves with the boundary of a zone beside it, and an end without valid limits stays without one.
void CFGradingZoneEditGizmo::buildRangeGrips()
{
    retireRangeGrips();
    const GradingZoneInfo zone = currentZone();
    if (IsDone() || !zone.isRoadSide() || !zone.gradingData || zone.isCarried())
        return;
    const auto range = snappedRange(zone);
    double lo = 0.0, hi = 0.0;
    if (gripStationLimits(zone, true, lo, hi))
        if ((m_startGrip = createRangeGrip(lo, hi, range.first, true)))
            connect(m_startGrip.data(), &GradingRangeGrip::stationChanged, this,
                    &CFGradingZoneEditGizmo::onChangedStartStation);
    if (gripStationLimits(zone, false, lo, hi))
        if ((m_endGrip = createRangeGrip(lo, hi, range.second, false)))
            connect(m_endGrip.data(), &GradingRangeGrip::stationChanged, this,
                    &CFGradingZoneEditGizmo::onChangedEndStation);
}

void CFGradingZoneEditGizmo::onBoundaryStationChanged(double station, bool isStart)
{
    const auto road = constRoadModel();
    if (!road || !road->horizontalGeometry())
        return;
    // The terrain files each grading's previous and next neighbour in the
    // road's station order on either side: the start boundary is the zone's
    // start.
    updateZoneStations(isStart, station);
}

// Stores the road's pending changes as one undo step, so callers finish their editor calls first.
bool CFGradingZoneEditGizmo::commitGradingEdit(const QString& undoText)
{
    if (!roadModel() || !tool())
        return false;
    return commitEditAs(undoText);
}

std::shared_ptr<ModelCore::IZoneEditor> CFGradingZoneEditGizmo::zoneEditorIfZone(const GradingZoneInfo& zone)
{
    const auto road = roadModel();
    return road && zone.isRoadSide() && zone.gradingData ? road->zoneEditor() : nullptr;
}

void CFGradingZoneEditGizmo::addRetainingWall()
{
    GradingZoneInfo zone = currentZone();
    const auto editor = zoneEditorIfZone(zone);
    const auto reader = roadModel() ? roadModel()->zoneReader() : nullptr;
    if (!editor || !reader)
        return;
    const auto slope = std::dynamic_pointer_cast<FixedSlopeGrading>(zone.gradingData->gradingComponent());
    // The cast alone would also accept a class derived from FixedSlopeGrading, so the type is
    // asked as well.
    if (!slope || slope->type() != GradingComponent::FixedSlopeType) {
        KVON_LOG(Log::Debug, "Can't convert to Fixed Slope Grading for selected grading component before adding wall.");
        return;
    }
    auto wall = std::make_shared<RetainingWall>(slope->gradingLimit(), slope->cutSlope(), slope->fillSlope(),
                                                slope->gradingLimit());
    wall->setSlopeMaterial(slope->cutMaterial());
    zone.gradingData->setGradingComponent(wall);
    const int64_t index = editor->zoneIndexOfKey(zone.key);
    if (editor->setZoneValue(zone.key.first, index, gradingValue(*zone.gradingData)))
        commitGradingEdit(gradingUndo("Append Retaining Wall"));
}

void CFGradingZoneEditGizmo::deleteRetainingWall()
{
    GradingZoneInfo zone = currentZone();
    const auto editor = zoneEditorIfZone(zone);
    if (!editor)
        return;
    const auto component = zone.gradingData->gradingComponent();
    if (!component || component->type() != GradingComponent::RetainingWallType) {
        KVON_LOG(Log::Warning, "No Retaining wall in current grading zone.");
        return;
    }
    const auto wall = std::dynamic_pointer_cast<RetainingWall>(component);
    if (!wall) {
        KVON_LOG(Log::Debug, "Can't convert to Retaining Wall for selected grading component before deleting wall.");
        return;
    }
    // The behaviour is read before the component is replaced and set again afterwards, so the swap
    // cannot change it.
    const GradingData::gradingMask behavior = zone.gradingData->getBehavior();
    zone.gradingData->setGradingComponent(std::make_shared<FixedSlopeGrading>(
        wall->gradingLimit(), wall->cutSlope(), wall->fillSlope(), GradingComponent::SlopeDirection3,
        wall->slopeMaterial(), std::wstring()));
    zone.gradingData->setBehavior(behavior);
    const int64_t index = editor->zoneIndexOfKey(zone.key);
    if (editor->setZoneValue(zone.key.first, index, gradingValue(*zone.gradingData)))
        commitGradingEdit(gradingUndo("Delete Retaining Wall"));
}

// Sets up the picking of the new transition's far end; the zone itself is changed later, in
// finishAddingTransitionZone. The labels are hidden for the picking, and onCancelAddTransition
// shows them again.
void CFGradingZoneEditGizmo::addTransitionZone(bool atStart, const Vec2i& position)
{
    const GradingZoneInfo zone = currentZone();
    if (!m_transitionPicker && roadModel() && zone.isRoadSide() && zone.gradingData) {
        std::pair<double, double> range = snappedRange(zone);
        SightAnalysisRoadLine edge, companion;
        const bool lines = zoneEdgeLines(range.first, range.second, zone.side, edge, companion);
        // The end opposite the transition stays off the occupied ranges.
        clampToOccupiedRanges(!atStart, true, true, range);
        double start = range.first, end = range.second;
        // In a zone of 100 to 400 a transition at the start may end between 105 and min(395, 200)
        // = 200, one at the end may begin between max(105, 300) = 300 and 395. A zone of 100 to
        // 108 gives 105 to 103: no room.
        if (atStart) {
            end = std::min(end - kTransitionMargin, start + kTransitionMaxLength);
            start += kTransitionMargin;
        } else {
            start = std::max(start + kTransitionMargin, end - kTransitionMaxLength);
            end -= kTransitionMargin;
            // The picker measures its line from the reference, which is here the zone's end.
            edge = edge.reversed();
        }
        if (end < start) {
            KVON_LOG(Log::Error, "There is not space to add transition zone.");
            return;
        }
        m_transitionAtStart = atStart;
        m_transitionRange = {start, end};
        const auto* transforms = tool() ? tool()->localEditCS() : nullptr;
        std::unique_ptr<ui::StationPickerToolBase> picker;
        if (lines) {
            edge.ComputeSamplePointsStation();
            picker = std::make_unique<ui::CFGradingTransitionStationPickerTool>(
                featureInfo().classFeatureID(), transforms, m_meshProvider, m_transitionRange, edge,
                atStart ? zone.startStation : zone.endStation, position);
        } else {
            // Without the zone's edge the far station is picked like a split.
            picker = std::make_unique<ui::CFGradingStationPickerTool>(featureInfo().classFeatureID(), transforms,
                                                                      m_meshProvider, m_transitionRange,
                                                                      std::vector<std::pair<double, double>>(),
                                                                      position);
        }
        m_transitionPicker = std::make_shared<ui::StationPicker>(featureInfo().classFeatureID(), transforms, picker);
        m_pickerConnections += m_transitionPicker->stationsPicked.connect(
            [this](const std::vector<double>& stations) { finishAddingTransitionZone(stations); });
    }
    setLabelsVisible(false);
    if (m_transitionPicker)
        m_transitionPicker->activeTool();
}

// Takes exactly one station, brings it into the offered range and splits there: mode 1 makes the
// part before it the transition, mode 2 the part behind it. Nothing is committed when the split
// fails.
void CFGradingZoneEditGizmo::finishAddingTransitionZone(const std::vector<double>& stations)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || stations.size() != 1)
        return;
    double x = stations.front();
    // A pick outside the offered range takes its nearest end.
    if (m_transitionRange.first <= m_transitionRange.second)
        x = std::clamp(x, m_transitionRange.first, m_transitionRange.second);
    GradingZoneInfo::Key newKey;
    if (!splitZoneAt(zone, x, m_transitionAtStart ? 1 : 2, newKey)) {
        KVON_LOG(Log::Error, "Failed to add transition zone.");
        return;
    }
    commitGradingEdit(gradingUndo("Add Transition Zone"));
    GradingZoneInfo::Key next;
    const auto road = constRoadModel();
    // At the zone's end the transition is the part behind the split, so the selection moves on to
    // it; at the start it is the front part, under the old zone's key.
    if (!m_transitionAtStart && road && GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, true, next))
        selectZone(next);
}

void CFGradingZoneEditGizmo::splitZones(const Vec2i& position)
{
    if (!m_splitPicker) {
        const GradingZoneInfo zone = currentZone();
        if (!roadModel() || !m_meshProvider || !zone.isRoadSide()) {
            KVON_LOG(Log::Error, "Can't get road model info. Failed to split grading zone.");
            return;
        }
        // The zone as its ends stand snapped, and only the occupied ranges
        // that meet it.
        const std::pair<double, double> range = snappedRange(zone);
        const StationRanges meeting = StationRanges(m_occupiedRanges).getRangesIntersectWith(range.first, range.second);
        std::unique_ptr<ui::StationPickerToolBase> picker = std::make_unique<ui::CFGradingStationPickerTool>(
            featureInfo().classFeatureID(), tool() ? tool()->localEditCS() : nullptr, m_meshProvider, range,
            meeting.ranges(), position);
        m_splitPicker = std::make_shared<ui::StationPicker>(featureInfo().classFeatureID(),
                                                            tool() ? tool()->localEditCS() : nullptr, picker);
        m_pickerConnections += m_splitPicker->stationsPicked.connect(
            [this](const std::vector<double>& stations) { splitGradingZones(stations); });
    }
    m_splitPicker->activeTool();
}

void CFGradingZoneEditGizmo::splitGradingZones(const std::vector<double>& stations)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || stations.empty())
        return;
    // Counts picks on an end of an occupied range that lies wholly in the zone, for the usage
    // record alone. The break keeps a station that touches two ranges from counting twice.
    int onEdges = 0;
    for (const double x : stations)
        for (const auto& range : m_occupiedRanges)
            if (range.first >= zone.startStation && range.second <= zone.endStation
                && (std::fabs(x - range.first) <= StationRanges::StationTOL
                    || std::fabs(x - range.second) <= StationRanges::StationTOL)) {
                ++onEdges;
                break;
            }
    if (onEdges > 0) {
        Analytics::Waypoint waypoint(L"Pravo.RoadSideGrading", L"Pravo.RoadSideGrading.UI");
        waypoint.addAttribute(L"Pravo.RoadSideGrading.SplitOnIxBridgeEdges", onEdges);
        Analytics::WaypointReached(waypoint);
    }
    // The stations are checked against the zone as it was before the first split, and the editor
    // is given the station, not a zone index. Zone 100 to 300 split at 150 and 250 becomes 100 to
    // 150, 150 to 250 and 250 to 300. One commit follows, so one undo step covers all splits.
    bool split = false;
    GradingZoneInfo::Key newKey;
    for (const double x : stations)
        if (splitZoneAt(zone, x, 0, newKey)) {
            split = true;
            KVON_LOG(Log::Debug, "Succeed to split grading zone station into db: " << x);
        }
    // Nothing split: no step to undo.
    if (split)
        commitGradingEdit(gradingUndo("Split Grading Zones"));
}

// The earlier neighbour is looked up before the deletion, while the zone's key still finds its
// place, and is selected after the commit. A first zone has none, and no other zone is selected
// then.
void CFGradingZoneEditGizmo::deleteGradingZone()
{
    const GradingZoneInfo zone = currentZone();
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    if (!editor || !zone.isRoadSide() || !zone.gradingData)
        return;
    GradingZoneInfo::Key previous;
    const bool hasPrevious = GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, false, previous);
    if (!editor->deleteZone(zone.key.first, editor->zoneIndexOfKey(zone.key)))
        return;
    commitGradingEdit(gradingUndo("Delete Grading Zone"));
    if (hasPrevious)
        selectZone(previous);
}

// Reports the key as taken even if no zone was deleted.
bool CFGradingZoneEditGizmo::onDeleteKey()
{
    deleteGradingZone();
    return true;
}

// Moves one boundary of the selected zone to station x, for the road's own grips and the terrain's
// grading UI alike. A successful move is committed; after a refused one the grips are put back
// where the zone's ends are.
void CFGradingZoneEditGizmo::updateZoneStations(bool isStart, double x)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || !std::isfinite(x))
        return;
    const double a = isStart ? zone.startStation : zone.endStation;
    const auto snapped = snappedRange(zone);
    // The grip stands at the snapped station while the zone stores the raw one; a drop on either
    // counts as no move and is not committed.
    const double b = isStart ? snapped.first : snapped.second;
    const double tol2 = StationRanges::StationTOL * StationRanges::StationTOL;
    if ((x - a) * (x - a) <= tol2 || (x - b) * (x - b) <= tol2)
        return;
    GradingZoneInfo::Key other;
    const auto road = constRoadModel();
    GradingZoneInfo neighbour;
    if (GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, !isStart, other))
        neighbour = zoneOfKey(other);
    bool moved = false;
    // A carried neighbour moves whole and takes the zone's boundary with it: one of 90 to 100
    // before a zone whose start is dragged to 120 becomes 110 to 120.
    if (neighbour.isCarried()) {
        const double length = neighbour.endStation - neighbour.startStation;
        moved = isStart ? setZoneStations(neighbour, x - length, x) : setZoneStations(neighbour, x, x + length);
    } else {
        moved = isStart ? setZoneStations(zone, x, zone.endStation) : setZoneStations(zone, zone.startStation, x);
    }
    if (moved) {
        commitGradingEdit(gradingUndo("Update Grading Zone Stations"));
        return;
    }
    // The grip that asked is in its own handler: put the grips back from
    // the event loop.
    QTimer::singleShot(0, this, [this] {
        // The timer is tied to this gizmo, so Qt drops the call if the gizmo is deleted first; one
        // still alive but done must not get new grips.
        if (IsDone())
            return;
        if (m_gradingUiManager) {
            m_gradingUiManager->clearAll();
            m_gradingUiManager->synchronizeUI();
        } else {
            buildRangeGrips();
        }
    });
}

void CFGradingZoneEditGizmo::onChangedStartStation(double station)
{
    updateZoneStations(true, station);
}

void CFGradingZoneEditGizmo::onChangedEndStation(double station)
{
    updateZoneStations(false, station);
}

// The range 0 to -1 marks that none is offered; finishAddingTransitionZone then skips its
// clamping.
void CFGradingZoneEditGizmo::onCancelAddTransition()
{
    m_transitionRange = {0.0, -1.0};
    setLabelsVisible(true);
}

// Moves a zone's ends by moving the boundaries it shares with its neighbours. A zone's key names
// the boundary at its start, so keys[i] stands for this zone's start and keys[i + 1] for its end.
// The checks all come before the first move. The outer ends of a side have no neighbour to move
// against and are refused.
bool CFGradingZoneEditGizmo::setZoneStations(const GradingZoneInfo& zone, double start, double end)
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!editor || !reader || !zone.isRoadSide() || !(end - start > kGradingStationTol))
        return false;
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex);
    const auto at = std::find(keys.begin(), keys.end(), zone.key);
    if (at == keys.end())
        return false;
    const std::size_t i = std::size_t(at - keys.begin());
    const bool moveStart = std::fabs(start - zone.startStation) > kGradingStationTol;
    const bool moveEnd = std::fabs(end - zone.endStation) > kGradingStationTol;
    // After the move every zone keeps some length: the zone before this
    // one, this one and the one after (a zone moved whole passes its old
    // ends).
    const auto inside = [&](std::size_t transition, double low, double station, double high) {
        return transition > 0 && transition < keys.size() && station - low > kGradingStationTol
               && high - station > kGradingStationTol;
    };
    // With zones 0 to 100, 100 to 200 and 200 to 300, the middle one's start may go to 120, which
    // lies above 0 and below 200. For the first zone the index stays at 0 and `inside` refuses.
    if (moveStart && !inside(i, zoneOfKey(keys[i - (i > 0 ? 1 : 0)]).startStation, start, end))
        return false;
    if (moveEnd
        && !inside(i + 1, start, end, i + 1 < keys.size() ? zoneOfKey(keys[i + 1]).endStation : zone.endStation))
        return false;
    // Move the end first when the zone grows forwards, so the two never cross.
    bool ok = true;
    // Example: from 100 to 110 on to 120 to 130. Moving the start first would put it at 120,
    // beyond the old end at 110.
    if (moveEnd && end > zone.endStation)
        ok = editor->moveTransition(keys[i + 1], end);
    if (ok && moveStart)
        ok = editor->moveTransition(keys[i], start);
    if (ok && moveEnd && end <= zone.endStation)
        ok = editor->moveTransition(keys[i + 1], end);
    // The first move may have gone through before the second failed; the edit is dropped so that
    // no half-moved zone is committed later.
    if (!ok)
        cancelGripEdit();
    return ok;
}

// Splits the zone and gives `newKey` the part behind the station. Mode 0 leaves both parts with
// the same grading, 1 turns the front part into a transition, 2 the rear one. Both parts must be
// longer than 0.001, and the negated comparisons refuse a NaN station too.
bool CFGradingZoneEditGizmo::splitZoneAt(const GradingZoneInfo& zone, double station, int mode,
                                         GradingZoneInfo::Key& newKey)
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!editor || !reader || !zone.gradingData || !(station > zone.startStation + kGradingStationTol)
        || !(station < zone.endStation - kGradingStationTol))
        return false;
    GradingData transition = *zone.gradingData;
    transition.setTransition(true);
    transition.setGradingComponent(std::make_shared<Transition>(zone.gradingData->getGradingLimit(),
                                                                zone.gradingData->getCutMaterial()));
    const Dom own = gradingValue(*zone.gradingData);
    int64_t index = -1;
    // The rear part gets the value passed here and its index comes back, so the front part is
    // index - 1.
    if (!editor->splitZone(zone.key.first, station, mode == 2 ? gradingValue(transition) : own, index))
        return false;
    // The split is already in the road at this point, so a failure here has to drop it.
    if (mode == 1 && !editor->setZoneValue(zone.key.first, index - 1, gradingValue(transition))) {
        cancelGripEdit();
        return false;
    }
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex);
    if (index >= 0 && index < int64_t(keys.size()))
        newKey = keys[std::size_t(index)];
    return true;
}

// Changes the selection in the interaction context, not in this gizmo. The key is turned into a
// part id first; a key that gives no roadside zone leaves the selection alone.
void CFGradingZoneEditGizmo::selectZone(const GradingZoneInfo::Key& key)
{
    IC* ic = context();
    if (!ic)
        return;
    const GradingZoneInfo zone = zoneOfKey(key);
    if (zone.isRoadSide())
        ic->setActiveRoadModelSubSelection(ObjectInfo(featureInfo().classFeatureID(), zone.partId), nullptr);
}

// Opens the menu at the click and returns true once it has closed. Without a roadside zone, or on
// a carried one, it gives false and shows no menu.
bool CFGradingZoneEditGizmo::ShowContextMenu(QMouseEvent* event)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !tool() || !event || zone.isCarried())
        return false;
    // A click on the zone's start or end grip offers what that end allows.
    int gripIndex = 2;
    const Vec2f at(float(event->x()), float(event->y()));
    // 0 is the start grip and 1 the end grip; 2, set above, stays when neither is hit. The start
    // grip is tried first and wins where both overlap.
    for (const auto& [grip, index] : {std::make_pair(startGrip(), 0), std::make_pair(endGrip(), 1)}) {
        ObjectInfo hit;
        if (grip && grip->hitTest(at, 2, hit) && grip->hit(hit)) {
            gripIndex = index;
            break;
        }
    }
    ContextMenuCFGradingZone menu(tool(), roadModel(), event, zone, m_occupiedRanges, gripIndex);
    const Analytics::ContextMenuLogger logger(&menu);
    menu.exec(event->globalPos());
    return true;
}

} // namespace kvon
