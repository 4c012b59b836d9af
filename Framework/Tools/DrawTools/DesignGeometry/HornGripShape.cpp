/*
 * Builds the cone for one horn of a PVI grip from two sources: the alignment gives the plan
 * direction at the PVI's station, the profile gives the grade in or out. The grade becomes a unit
 * vector with a minimum steepness, its run is spread over the plan direction, and the resulting 3D
 * direction places the cone ahead of the grip or behind it.
 */
#include "HornGripShape.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>

namespace kvon {

namespace {

// Unit (run, rise), at least 15 % steep.
Vec2d hornSlope(Vec2d v)
{
    const double length = std::hypot(v.x, v.y);
    if (length > 0.0)
        v = Vec2d(v.x / length, v.y / length);
    // A zero run is tested first, so the division never meets it. A grade of (1, 0.05) becomes (1,
    // 0.15) / 1.0112, about (0.989, 0.148); a falling grade stays falling, and a level one is
    // drawn rising.
    if (v.x == 0.0 || std::abs(v.y / v.x) < 0.15) {
        const double rise = v.y < 0.0 ? -0.15 : 0.15;
        const double norm = std::hypot(1.0, rise);
        v = Vec2d(1.0 / norm, rise / norm);
    }
    return v;
}

} // namespace

HornGripShape::HornGripShape(std::string name, int isRightHorn, const Color& color, bool visibleByDefault)
    : ConstraintGripShape(std::move(name), color, 0, false, visibleByDefault)
    , m_isRightHorn(isRightHorn)
{
}

void HornGripShape::createShapes(Gizmo3D& gizmo, bool noAutoHighlight, bool visible)
{
    // Hidden the first time: the grip reveals its horns on selection.
    ConstraintGripShape::createShapes(gizmo, noAutoHighlight, m_created && visible);
    // A build that gave no shapes does not count, so the next one is still hidden.
    if (!shapeIds().empty())
        m_created = true;
}

bool HornGripShape::buildGeometry(Gizmo3D& gizmo, SceneGraph& graph)
{
    const auto* grip = dynamic_cast<const ConstraintGeometryGripGizmo*>(&gizmo);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!profile || !manager)
        return false;
    const unsigned pvi = grip->PointId().key;
    // Stays zero when the PVI cannot be placed on the alignment; the horn then has a rise but no
    // plan direction.
    Vec2d c(0, 0);
    double station = 0.0, elevation = 0.0;
    Vec3d plan;
    GeomLocationData data;
    if (profile->getPVIStationElevation(pvi, station, elevation) && manager->getPointAtStation(station, plan)
        && manager->getGeomDataNearPoint(Vec3d(plan.x, plan.y, 0.0), data, true, 0.0001)) {
        c = Vec2d(data.direction.x, data.direction.y);
        if (const double length = std::hypot(c.x, c.y); length > 0.0)
            c = Vec2d(c.x / length, c.y / length);
    }
    Vec2d in, out;
    if (!profile->getPVIGradeIn(pvi, in) || !profile->getPVIGradeOut(pvi, out))
        return false;
    const float r = 0.5f * GripSize;
    if (m_isRightHorn) {
        const Vec2d v = hornSlope(in);
        const Vec3f d(float(c.x * v.x), float(c.y * v.x), float(v.y));
        graph.addShape(SimpleShapes::CreateCone(d * 0.5f, d * 1.5f, r, color(), 10));
    } else {
        const Vec2d w = hornSlope(out);
        const Vec3f d(float(c.x * w.x), float(c.y * w.x), float(w.y));
        graph.addShape(SimpleShapes::CreateCone(d * -0.5f, d * -1.5f, r, color(), 10));
    }
    return true;
}

} // namespace kvon
