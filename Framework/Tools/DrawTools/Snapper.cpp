#include "Snapper.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

constexpr double kSnapperWeight = 0.36;
constexpr double kSnapperPi = 3.14159265358979323846;
constexpr double kSnapperStep = kSnapperPi / 4.0;     // 45 degrees
constexpr double kSnapperWindow = kSnapperPi / 36.0;  // 5 degrees
constexpr double kSnapperSamePoint2 = 0.0001;         // 0.01 in plan

bool snapperWeighted(int kind)
{
    return kind == Snapper::SnapVertex || kind == Snapper::SnapEnd || kind == Snapper::SnapStart;
}

double snapperPlan2(const Vec3d& a, const Vec3d& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool snapperIsLine(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_LineString || g.geom_type() == GeometryBuffer::GT_MultiLineString;
}

bool snapperIsPolygon(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_Polygon || g.geom_type() == GeometryBuffer::GT_MultiPolygon;
}

// The signed angle at `p1` from the direction to `point` to the direction to
// `p2`, rounded to 45 degrees when it lies within 5 degrees of that: then
// `point` turns about `p1` (keeping its distance) to make the angle exact.
bool snapperTurn(Vec3d& point, const Vec3d& p1, const Vec3d& p2)
{
    Vec3d toPoint(point.x - p1.x, point.y - p1.y, 0.0);
    Vec3d toP2(p2.x - p1.x, p2.y - p1.y, 0.0);
    const double radius = toPoint.length();
    if (radius == 0.0 || toP2.lengthSquared() == 0.0)
        return false;
    toPoint = toPoint.normalized();
    toP2 = toP2.normalized();
    double angle = std::acos(std::clamp(toPoint.dot(toP2), -1.0, 1.0));
    if (toPoint.cross(toP2).z < 0.0)
        angle = -angle;
    const double steps = angle / kSnapperStep;
    double whole = std::trunc(steps);
    if (std::fabs(steps - whole) > 0.5)
        whole += steps < 0.0 ? -1.0 : 1.0;
    const double target = whole * kSnapperStep;
    if (std::fabs(angle - target) > kSnapperWindow)
        return false;
    // The direction to the point is the direction to p2 turned back by the angle.
    const double c = std::cos(-target), s = std::sin(-target);
    point.x = p1.x + radius * (toP2.x * c - toP2.y * s);
    point.y = p1.y + radius * (toP2.x * s + toP2.y * c);
    return true;
}

} // namespace

double Snapper::SnapPoint::comparisonDistance() const
{
    return snapperWeighted(kind) ? distance2 * kSnapperWeight : distance2;
}

Snapper::Snapper(const Database* db, const LocalCS* localCS)
    : m_db(db)
    , m_localCS(localCS)
{
}

bool Snapper::CompatibleClassesForSnapping(ClassType tableClass, ClassType targetClass)
{
    return tableClass == targetClass || (tableClass == ClassType_Road && targetClass == ClassType_Bridge)
           || (tableClass == ClassType_Bridge && (targetClass == ClassType_Road || targetClass == ClassType_Railway));
}

bool Snapper::SnapGeom(Vec3d& point, ClassFeatureID& feature, const GeometryBuffer& drawn, ClassType targetClass,
                       int snapTypes, double distance, int vertexIndex, const Vec3d* previous,
                       const std::set<ClassFeatureID>* exclude) const
{
    if (snapTypes == 0 || distance == 0.0)
        return false;
    const bool framed = m_localCS && m_localCS->isInitialized();
    BBox2d box;
    for (const double dx : {-distance, distance})
        for (const double dy : {-distance, distance}) {
            Vec3d corner(point.x + dx, point.y + dy, point.z);
            if (framed)
                corner = m_localCS->local2WorldPoint(corner);
            box.extend(Vec2d(corner.x, corner.y));
        }

    SnapPoint best;
    best.distance2 = distance * distance;
    bool found = false;
    bool foundZ = false;
    if (m_db) {
        GeometryBuffer geometry;
        for (const ClassID id : m_db->GetAllClassIDs()) {
            if (!CompatibleClassesForSnapping(m_db->GetClassType(id), targetClass))
                continue;
            DatabaseTable table(m_db, id);
            if (!table.querySequential(fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), box)))
                continue;
            while (table.readNext()) {
                const ClassFeatureID cfid = table.getClassFeatureID();
                if (exclude && exclude->count(cfid))
                    continue;
                if (!table.getGeometryBuffer(geometry))
                    continue;
                if (framed)
                    for (size_t i = 0; i < geometry.point_count(); ++i)
                        geometry.SetPoint(i, m_localCS->world2LocalPoint(geometry.GetPoint(i)));
                if (SnapPolyline(best, point, geometry, snapTypes, previous)) {
                    found = true;
                    feature = cfid;
                    foundZ = geometry.Is3D() && !geometry.ignore_z();
                }
            }
        }
    }
    if (found) {
        point.x = best.point.x;
        point.y = best.point.y;
        if (foundZ)
            point.z = best.point.z;
        return true;
    }
    bool shaped = false;
    if (snapTypes & SnapAngle)
        shaped = SnapToAngle(best, point, drawn, vertexIndex);
    if (!shaped && (snapTypes & SnapGrid))
        shaped = SnapToGrid(best, point, drawn, distance);
    if (!shaped)
        return false;
    point.x = best.point.x;
    point.y = best.point.y;
    return true;
}

bool Snapper::SnapGeom(Vec3d& point, ClassFeatureID& feature, const GeometryBuffer* drawn, ClassType targetClass,
                       int snapTypes, double distance, int vertexIndex, const Vec3d* previous) const
{
    return drawn && SnapGeom(point, feature, *drawn, targetClass, snapTypes, distance, vertexIndex, previous);
}

bool Snapper::SnapGeom(Vec3d& point, const GeometryBuffer& drawn, ClassType targetClass, int snapTypes,
                       double distance, int vertexIndex, const Vec3d* previous) const
{
    ClassFeatureID dropped;
    return SnapGeom(point, dropped, drawn, targetClass, snapTypes, distance, vertexIndex, previous);
}

bool Snapper::SnapGeom(Vec3d& point, const GeometryBuffer* drawn, ClassType targetClass, int snapTypes,
                       double distance, int vertexIndex, const Vec3d* previous) const
{
    ClassFeatureID dropped;
    return SnapGeom(point, dropped, drawn, targetClass, snapTypes, distance, vertexIndex, previous);
}

bool Snapper::SnapPolyline(SnapPoint& best, const Vec3d& point, const GeometryBuffer& geometry, int snapTypes,
                           const Vec3d* previous)
{
    const size_t count = geometry.point_count();
    if (count == 0)
        return false;
    const double inf = std::numeric_limits<double>::infinity();
    SnapPoint vertex, edge, end, start;
    vertex.distance2 = edge.distance2 = inf;
    for (size_t i = 0; i < count; ++i) {
        const double d2 = snapperPlan2(geometry.GetPoint(i), point);
        if (d2 < vertex.distance2)
            vertex = {geometry.GetPoint(i), int(i), SnapVertex, d2};
    }
    const bool line = snapperIsLine(geometry);
    if (line) {
        end = {geometry.GetPoint(count - 1), int(count - 1), SnapEnd, snapperPlan2(geometry.GetPoint(count - 1), point)};
        start = {geometry.GetPoint(0), 0, SnapStart, snapperPlan2(geometry.GetPoint(0), point)};
    }
    for (int c = 0; c < geometry.cntr_count(); ++c) {
        const size_t first = geometry.cntr_start(c);
        const size_t size = geometry.cntr_size(c);
        for (size_t i = first + 1; i < first + size; ++i) {
            const Vec3d a = geometry.GetPoint(i - 1), b = geometry.GetPoint(i);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            if (len2 == 0.0)
                continue;
            const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2;
            if (!(t >= 0.0 && t < 1.0))
                continue;
            const Vec3d on(a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z));
            const double d2 = snapperPlan2(on, point);
            if (d2 < edge.distance2)
                edge = {on, int(i - 1), SnapEdge, d2};
        }
    }

    SnapPoint choice;
    bool chosen = false;
    const auto consider = [&](const SnapPoint& candidate) {
        if (!std::isfinite(candidate.distance2))
            return;
        if (!chosen || candidate.comparisonDistance() < choice.comparisonDistance()) {
            choice = candidate;
            chosen = true;
        }
    };
    if (line && (snapTypes & SnapEnd))
        consider(end);
    if (line && (snapTypes & SnapStart))
        consider(start);
    if (snapTypes & SnapVertex)
        consider(vertex);
    if (snapTypes & SnapEdge)
        consider(edge);
    if (!chosen)
        return false;
    if (previous && snapperPlan2(choice.point, *previous) <= kSnapperSamePoint2)
        return false;
    if (!(choice.comparisonDistance() < best.comparisonDistance()))
        return false;
    best = choice;
    return true;
}

bool Snapper::SnapToAngle(SnapPoint& best, const Vec3d& point, const GeometryBuffer& drawn, int vertexIndex)
{
    const bool polygon = snapperIsPolygon(drawn);
    if ((!polygon && !snapperIsLine(drawn)) || vertexIndex < 0 || size_t(vertexIndex) >= drawn.point_count())
        return false;
    int contour = -1;
    for (int c = 0; c < drawn.cntr_count() && contour < 0; ++c)
        if (size_t(vertexIndex) >= drawn.cntr_start(c) && size_t(vertexIndex) < drawn.cntr_start(c) + drawn.cntr_size(c))
            contour = c;
    if (contour < 0)
        return false;
    const long first = long(drawn.cntr_start(contour));
    long size = long(drawn.cntr_size(contour));
    // A closed contour repeats its first vertex at its end: neighbours wrap
    // over the distinct vertices, of which it needs three.
    if (polygon && size > 1 && drawn.GetPoint(size_t(first)) == drawn.GetPoint(size_t(first + size - 1)))
        --size;
    if (polygon && size < 3)
        return false;
    const long at = long(vertexIndex) - first;
    const auto neighbour = [&](long offset, Vec3d& out) {
        long i = at + offset;
        if (polygon)
            i = ((i % size) + size) % size;
        else if (i < 0 || i >= size)
            return false;
        out = drawn.GetPoint(size_t(first + i));
        return true;
    };
    Vec3d snapped = point;
    bool turned = false;
    Vec3d p1, p2;
    if (neighbour(-1, p1) && neighbour(-2, p2))
        turned = snapperTurn(snapped, p1, p2) || turned;
    if (neighbour(1, p1) && neighbour(2, p2))
        turned = snapperTurn(snapped, p1, p2) || turned;
    if (!turned)
        return false;
    best = {snapped, vertexIndex, SnapAngle, snapperPlan2(snapped, point)};
    return true;
}

bool Snapper::SnapToGrid(SnapPoint& best, const Vec3d& point, const GeometryBuffer& drawn, double distance)
{
    if (drawn.point_count() < 2 || distance == 0.0)
        return false;
    const Vec3d origin = drawn.GetPoint(0);
    Vec3d axis(drawn.GetPoint(1).x - origin.x, drawn.GetPoint(1).y - origin.y, 0.0);
    if (axis.lengthSquared() == 0.0)
        return false;
    axis = axis.normalized();
    const Vec3d side(-axis.y, axis.x, 0.0);
    const double dx = point.x - origin.x, dy = point.y - origin.y;
    // Truncated toward zero after adding a half: -1.7 steps become -1.
    const auto round = [distance](double c) { return std::trunc(c / distance + 0.5) * distance; };
    const double u = round(dx * axis.x + dy * axis.y);
    const double v = round(dx * side.x + dy * side.y);
    const Vec3d snapped(origin.x + u * axis.x + v * side.x, origin.y + u * axis.y + v * side.y, point.z);
    best = {snapped, -1, SnapGrid, snapperPlan2(snapped, point)};
    return true;
}

} // namespace kvon
