/*
 * Turns the cursor's place into a station where the zone may be split, collects the picked ones
 * and draws a line at each. A place goes through locationAtStation and getValidGeomData, which
 * tries a snap range's end first and otherwise asks the virtual findValidStation for a free
 * station. onStationSelected takes the location found last, and drawGraphics shows it together
 * with the picked ones. Picks at snap stations are also kept in m_pickedSnapStations, which
 * decides whether a station is offered again and which way its line runs. The road is looked up
 * anew as the active one, not held.
 */
#include "CFGradingStationPickerTool.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {
namespace ui {

namespace {

// How near a station snaps to a snap range's end, and how far a free
// station keeps from every range end and picked station.
constexpr double kGradingSnapDistance = 5.0;
// A snap station this close to a zone end is the end itself.
constexpr double kGradingEndTolerance = 0.1;

} // namespace

CFGradingStationPickerTool::CFGradingStationPickerTool(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                                                       std::shared_ptr<GradingMeshProvider> provider,
                                                       std::pair<double, double> stationRange,
                                                       const std::vector<std::pair<double, double>>& snapRanges,
                                                       const Vec2i& initialCursor, QObject* parent)
    : StationPickerToolBaseWithMTB(road, transforms, parent)
    , m_meshProvider(std::move(provider))
    , m_stationRange(stationRange)
    , m_snapRanges(snapRanges)
    , m_initialCursorPos(initialCursor)
{
    // No help label: the zone editor tells the user what to do.
    setInitialHelpText(QCoreApplication::translate("kvon::ui::CFGradingStationPickerTool", ""));
    m_gizmo->setLift(0.0);
}

CFGradingStationPickerTool::~CFGradingStationPickerTool() = default;

// The base is activated first; the cursor position given at construction is then fed in, so a
// station can show before the mouse moves.
void CFGradingStationPickerTool::active(bool oneShot)
{
    StationPickerToolBaseWithMTB::active(oneShot);
    updatePosition(m_initialCursorPos);
}

void CFGradingStationPickerTool::clearPickedStations()
{
    StationPickerToolBaseWithMTB::clearPickedStations();
    m_pickedSnapStations.clear();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> CFGradingStationPickerTool::getHorizGeomInfo() const
{
    const auto road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    return road ? road->horizontalGeometry() : nullptr;
}

bool CFGradingStationPickerTool::locationAtStation(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& info,
                                                   double station, GeomLocationPnt& location) const
{
    // The point at the station is looked up again with getGeomDataNearPoint, because that call
    // gives the road's direction. `location` is written once the needed lookups have succeeded.
    Vec3d point;
    ModelCore::HorizLocation found;
    if (!info || !m_transforms || !info->getPointAtStation(station, point) || !info->getGeomDataNearPoint(point, found))
        return false;
    // The horizontal geometry answers in model coordinates without
    // elevations; the centreline gives the road's elevation there.
    Vec3d model(found.point.x, found.point.y, 0.0);
    const auto road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    Vec3d centre;
    if (road && road->centrelinePoint(station, centre))
        model.z = centre.z;
    location.point = m_transforms->world2LocalPoint(model);
    location.direction = Vec2d(found.direction.x, found.direction.y);
    // The asked station is stored, not the one found again from the point, whose rounding would
    // defeat the exact comparison with m_pickedSnapStations.
    location.station = station;
    // Distance from the road's start: station 1250 on a road starting at 1000 gives 250.
    location.extra = station - info->getStartStation();
    return true;
}

bool CFGradingStationPickerTool::getGeomDataNearPoint(const Vec2d& point, GeomLocationPnt& location, bool) const
{
    const auto info = getHorizGeomInfo();
    if (!info || !m_transforms)
        return false;
    const Vec3d world = m_transforms->local2WorldPoint(Vec3d(point.x, point.y, 0.0));
    ModelCore::HorizLocation found;
    GeomLocationPnt candidate;
    if (!info->getGeomDataNearPoint(world, found) || !locationAtStation(info, found.station, candidate))
        return false;
    if (!getValidGeomData(info, candidate))
        return false;
    location = candidate;
    return true;
}

bool CFGradingStationPickerTool::awayFromRangeEnds(double station) const
{
    // Squares are compared, so the sign does not matter: for a zone from 100, station 100.05 gives
    // 0.0025 against 0.01 and counts as the end.
    const double limit = kGradingEndTolerance * kGradingEndTolerance;
    return (m_stationRange.first - station) * (m_stationRange.first - station) > limit
           && (m_stationRange.second - station) * (m_stationRange.second - station) > limit;
}

bool CFGradingStationPickerTool::getValidGeomData(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& info,
                                                  GeomLocationPnt& location) const
{
    // With a zone of 100 to 200 and a snap range of 140 to 150, station 148 goes to 150. Once 150
    // is picked, the search goes on from 150 and findValidStation gives 155, which is nearer than
    // 135, the other free end. A station outside the zone skips the snapping.
    double station = location.station;
    if (m_stationRange.first < station && station < m_stationRange.second) {
        double snapped = station;
        if (m_snapRanges.snap(snapped, 0, kGradingSnapDistance) && awayFromRangeEnds(snapped)
            && std::find(m_pickedSnapStations.begin(), m_pickedSnapStations.end(), snapped)
                   == m_pickedSnapStations.end()) {
            if (locationAtStation(info, snapped, location))
                return true;
        }
        station = snapped;
    }
    if (findValidStation(station) && locationAtStation(info, station, location))
        return true;
    return false;
}

bool CFGradingStationPickerTool::findValidStation(double& station) const
{
    const double start = m_stationRange.first, end = m_stationRange.second;
    // A zone shorter than 10 has no place 5 away from both ends.
    if (std::abs(end - start) < 2 * kGradingSnapDistance)
        return false;
    StationRanges allowed({{start + kGradingSnapDistance, end - kGradingSnapDistance}});
    StationRanges excluded;
    for (const GeomLocationPnt& picked : m_pickedLocations)
        excluded.add(picked.station - kGradingSnapDistance, picked.station + kGradingSnapDistance);
    for (const StationRanges::Range& range : m_snapRanges.ranges())
        excluded.add(range.first - kGradingSnapDistance, range.second + kGradingSnapDistance);
    // Picks and snap ranges were added in no common order and may overlap, so they are sorted
    // before being subtracted.
    excluded.sort(true);
    const StationRanges free = allowed.subtract(excluded);
    if (free.empty())
        return false;
    if (!free.contains(station))
        free.getClosestStation(station);
    return true;
}

void CFGradingStationPickerTool::updateCurrentPoint(double station)
{
    // Cleared first, so a station without a valid place leaves nothing for onStationSelected to
    // pick.
    m_hasLocation = false;
    const auto info = getHorizGeomInfo();
    GeomLocationPnt location;
    if (locationAtStation(info, station, location) && getValidGeomData(info, location)) {
        m_currentLocation = location;
        m_hasLocation = true;
    }
}

bool CFGradingStationPickerTool::isPickedSnapStation(double station) const
{
    return std::any_of(m_pickedSnapStations.begin(), m_pickedSnapStations.end(), [station](double picked) {
        return (station - picked) * (station - picked) <= StationRanges::StationTOL * StationRanges::StationTOL;
    });
}

bool CFGradingStationPickerTool::getSnapStation(double& station, double tolerance) const
{
    double snapped = station;
    if (!m_snapRanges.snap(snapped, 0, tolerance) || !awayFromRangeEnds(snapped))
        return false;
    station = snapped;
    return true;
}

void CFGradingStationPickerTool::onStationSelected()
{
    if (!m_hasLocation)
        return;
    double snapped = m_currentLocation.station;
    const bool isSnap = getSnapStation(snapped, StationRanges::StationTOL);
    if (isSnap && isPickedSnapStation(snapped))
        return;
    // Recorded ahead of the base call, so that the pick is known as a snap station by the time it
    // is drawn.
    if (isSnap)
        m_pickedSnapStations.push_back(m_currentLocation.station);
    StationPickerToolBaseWithMTB::onStationSelected();
}

std::vector<Vec3d> CFGradingStationPickerTool::lineAt(const GeomLocationPnt& location, bool alongRoad) const
{
    // Without a mesh provider both points keep their default value; the result has two points
    // either way.
    Vec3d a, b;
    if (m_meshProvider) {
        if (alongRoad)
            m_meshProvider->getTangentLineOnRoad(location, a, b, true);
        else
            m_meshProvider->getGradingBoundaryPoints(location, a, b);
    }
    return {a, b};
}

void CFGradingStationPickerTool::drawGraphics()
{
    StationLineSet set;
    if (m_hasLocation) {
        // getSnapStation moves this copy and leaves the current location alone; its answer chooses
        // the line along the road's width.
        double snapped = m_currentLocation.station;
        set.trackerLine = lineAt(m_currentLocation, getSnapStation(snapped, StationRanges::StationTOL));
    }
    for (const GeomLocationPnt& picked : m_pickedLocations)
        set.stationLines.emplace(picked.station, lineAt(picked, isPickedSnapStation(picked.station)));
    m_gizmo->setLineSet(set);
    m_gizmo->Show();
}

} // namespace ui
} // namespace kvon
