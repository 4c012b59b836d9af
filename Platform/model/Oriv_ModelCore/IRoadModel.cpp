#include "IRoadModel.h"

#include "CacheManager.h"
#include "IHorizGeomInfo.h"
#include "IProfileGeomManip.h"
#include "IRoadStyleProvider.h"
#include "IZoneEditor.h"
#include "Superelevation.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kvon::ModelCore {

IRoadModel::~IRoadModel() = default;

FeatureType IRoadModel::featureType() const
{
    return FeatureType_Road;
}

std::shared_ptr<const IRoadGeometry> IRoadModel::getRoadGeometry() const
{
    return nullptr;
}

bool IRoadModel::truncate(double /*maxLength*/)
{
    return false;
}

std::shared_ptr<IRoadAuxiliary> IRoadModel::getAuxiliary() const
{
    return nullptr;
}

std::shared_ptr<IDesignGeometryDef> IRoadModel::getDesignGeometry() const
{
    return nullptr;
}

std::shared_ptr<ConstraintManager> IRoadModel::constraintManager() const
{
    return nullptr;
}

std::shared_ptr<const IHorizGeomInfo> IRoadModel::horizontalGeometry() const
{
    return nullptr;
}

std::shared_ptr<IProfileGeomManip> IRoadModel::getProfileManip() const
{
    return nullptr;
}

std::shared_ptr<IRoadStyleProvider> IRoadModel::getStyleProvider() const
{
    return nullptr;
}

bool IRoadModel::centrelinePoint(double station, Vec3d& point) const
{
    const std::shared_ptr<const IHorizGeomInfo> horizontal = horizontalGeometry();
    if (!horizontal || !std::isfinite(station) || !horizontal->getPointAtStation(station, point))
        return false;
    Vec3d reference;
    const double base = getReferencePoint(reference) ? reference.z : 0.0;
    double elevation = 0.0;
    const std::shared_ptr<IProfileGeomManip> profile = getProfileManip();
    point.z = base + (profile && profile->getElevationAtStationEx(station, elevation) ? elevation : 0.0);
    return true;
}

std::shared_ptr<GeometryBuffer> IRoadModel::getStationRangeGeometry(double start, double end, int /*options*/) const
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return nullptr;
    if (start > end)
        std::swap(start, end);
    // At most 4096 pieces, so a long road stays cheap.
    const int pieces = std::clamp(int(std::ceil(end - start)), 1, 4096);
    auto geometry = std::make_shared<GeometryBuffer>(pieces + 1, GeometryBuffer::Dim_XYZ, false);
    geometry->SetGeometryType(GeometryBuffer::GT_LineString);
    for (int i = 0; i <= pieces; ++i) {
        Vec3d p;
        if (!centrelinePoint(i == pieces ? end : start + (end - start) * i / pieces, p))
            return nullptr;
        geometry->AddPoint(i == 0, p);
    }
    return geometry;
}

bool IRoadModel::getRoadWidths(double, double, double&, double&) const { return false; }

std::shared_ptr<GeometryBuffer> IRoadModel::getStationRangeOutline(double start, double end) const
{
    double left = 0.0, right = 0.0;
    if (!std::isfinite(start) || !std::isfinite(end) || !getRoadWidths(start, end, left, right))
        return nullptr;
    if (start > end)
        std::swap(start, end);
    // As many pieces as the centreline has, so both edges follow its curves.
    const int pieces = std::clamp(int(std::ceil(end - start)), 1, 4096);
    std::vector<Vec3d> leftEdge, rightEdge;
    leftEdge.reserve(pieces + 1);
    rightEdge.reserve(pieces + 1);
    for (int i = 0; i <= pieces; ++i) {
        const double station = i == pieces ? end : start + (end - start) * i / pieces;
        Mat4d toWorld, toLocal;
        if (!getLocalTransforms(station, toWorld, toLocal))
            return nullptr;
        leftEdge.push_back(toWorld.transformPoint(Vec3d(0.0, left, 0.0)));
        rightEdge.push_back(toWorld.transformPoint(Vec3d(0.0, -right, 0.0)));
    }
    auto outline = std::make_shared<GeometryBuffer>(2 * pieces + 3, GeometryBuffer::Dim_XYZ, false);
    outline->SetGeometryType(GeometryBuffer::GT_Polygon);
    for (size_t i = 0; i < leftEdge.size(); ++i)
        outline->AddPoint(i == 0, leftEdge[i]);
    for (size_t i = rightEdge.size(); i-- > 0;)
        outline->AddPoint(false, rightEdge[i]);
    outline->AddPoint(false, leftEdge.front());
    return outline;
}

bool IRoadModel::getLocalTransforms(double station, Mat4d& toWorld, Mat4d& toLocal) const
{
    const std::shared_ptr<const IHorizGeomInfo> horizontal = horizontalGeometry();
    Vec3d origin;
    if (!horizontal || !centrelinePoint(station, origin))
        return false;
    // The plan direction from the alignment a little either side, within
    // the road's stations.
    const double first = horizontal->getStartStation(), last = horizontal->getEndStation();
    const double h = std::min(0.5, std::max(1e-6, (last - first) / 4.0));
    Vec3d a, b;
    if (!horizontal->getPointAtStation(std::max(first, station - h), a)
        || !horizontal->getPointAtStation(std::min(last, station + h), b))
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
    if (!(n > 0.0))
        return false;
    toWorld = Mat4d::translation(origin) * Mat4d::rotation(Vec3d(0, 0, 1), std::atan2(dy, dx));
    toLocal = Mat4d::rotation(Vec3d(0, 0, 1), -std::atan2(dy, dx)) * Mat4d::translation(Vec3d(-origin.x, -origin.y, -origin.z));
    return true;
}

LocalCS IRoadModel::localCSAt(double station) const
{
    LocalCS frame(LocalCS::Axes::World);
    Vec3d origin;
    if (centrelinePoint(station, origin))
        frame.initialize(origin);
    return frame;
}

bool IRoadModel::hasPviDesign() const
{
    const std::shared_ptr<IProfileGeomManip> profile = getProfileManip();
    return profile && profile->hasProfile();
}

bool IRoadModel::setVerticalControlPoints(const std::vector<std::pair<CONTROL_POINT_ID, Vec3d>>& points)
{
    const std::shared_ptr<IProfileGeomManip> profile = getProfileManip();
    const std::shared_ptr<const IHorizGeomInfo> horizontal = horizontalGeometry();
    if (!profile || !horizontal || points.empty())
        return false;
    struct Move {
        unsigned index;
        double station, elevation;
        double oldStation, oldElevation;
    };
    std::vector<Move> pending;
    for (const auto& [id, point] : points) {
        Move move{id.key, 0.0, point.z, 0.0, 0.0};
        if (id.horizontal || !std::isfinite(point.z) || id.key >= profile->getPVICount()
            || !horizontal->getStationAtPoint(Vec3d(point.x, point.y, 0.0), move.station, false)
            || !profile->getPVIStationElevation(id.key, move.oldStation, move.oldElevation))
            return false;
        pending.push_back(move);
    }
    // PVIs moved together may pass each other's old places: a move the
    // profile refuses now may fit once its neighbour has gone.
    std::vector<Move> done;
    while (!pending.empty()) {
        const std::size_t before = pending.size();
        for (auto it = pending.begin(); it != pending.end();) {
            if (profile->setPVIStnElev(it->index, it->station, it->elevation)) {
                done.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        if (pending.size() == before)
            break;
    }
    // A PVI held sideways by the curves beside it still takes its new
    // height: a drag up never lands on exactly the station it started at.
    // A move mostly sideways stays refused.
    for (auto it = pending.begin(); it != pending.end();) {
        if (std::abs(it->station - it->oldStation) < std::abs(it->elevation - it->oldElevation)
            && profile->setPVIStnElev(it->index, it->oldStation, it->elevation)) {
            done.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (pending.empty())
        return true;
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        profile->setPVIStnElev(it->index, it->oldStation, it->oldElevation);
    return false;
}

bool IRoadModel::removeStructure(const std::wstring& /*structureId*/)
{
    return false;
}

bool IRoadModel::getStructures(RoadStructureList& structures, bool bridgesOnly) const
{
    structures.clear();
    return CacheManager::Instance()->listStructures(*this, bridgesOnly, structures);
}

bool IRoadModel::removeTunnel(const std::wstring& /*tunnelName*/)
{
    return false;
}

std::shared_ptr<IZoneEditor> IRoadModel::zoneEditor() const
{
    return nullptr;
}

bool IRoadModel::getAssociatedFeatures(std::vector<ClassFeatureID>& features) const
{
    features.clear();
    return false;
}

bool IRoadModel::isComponentRoad() const
{
    return false;
}

bool IRoadModel::hasStyleAttribute() const
{
    return false;
}

bool IRoadModel::removeManualStyle(const std::wstring& /*streetStyle*/)
{
    return false;
}

bool IRoadModel::deckSlopeLocked() const
{
    return true;
}

bool IRoadModel::supportsSuperelevation() const
{
    return false;
}

std::shared_ptr<Superelevation::ISuperelevation> IRoadModel::superelevation() const
{
    return nullptr;
}

RoadClass IRoadModel::roadClass(double) const
{
    return RoadClass();
}

bool StationAlongLine(const std::vector<Vec3d>& line, double startStation, const Vec3d& point, double& station,
                      double* offset)
{
    double best = std::numeric_limits<double>::infinity(), along = 0.0, bestStation = 0.0, bestOffset = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double len2 = dx * dx + dy * dy;
        const double len = std::sqrt(len2);
        if (!(len > 0.0))
            continue;
        double t = ((point.x - line[i].x) * dx + (point.y - line[i].y) * dy) / len2;
        t = std::min(1.0, std::max(0.0, t));
        const double px = line[i].x + t * dx - point.x, py = line[i].y + t * dy - point.y;
        const double d = std::hypot(px, py);
        if (d < best) {
            best = d;
            bestStation = along + t * len;
            // Left of the direction of travel is positive.
            bestOffset = (dx * (point.y - line[i].y) - dy * (point.x - line[i].x)) / len;
        }
        along += len;
    }
    if (!std::isfinite(best))
        return false;
    station = startStation + bestStation;
    if (offset)
        *offset = bestOffset;
    return true;
}

} // namespace kvon::ModelCore
