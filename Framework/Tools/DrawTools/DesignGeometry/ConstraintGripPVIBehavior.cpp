#include "ConstraintGripPVIBehavior.h"

#include "PVIGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <cmath>

namespace kvon {

Vec3f ConstraintGripPVIBehavior::pviPlaneNormal(const PVIGizmo& grip)
{
    const auto geometry = grip.getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d pvi;
    if (!manager || !manager->hasProfile() || !grip.geometryPoint(pvi))
        return Vec3f(0, 0, 0);
    Vec3d plan;
    GeomLocationData data;
    if (!manager->getPointAtStation(pvi.x, plan)
        || !manager->getGeomDataNearPoint(Vec3d(plan.x, plan.y, 0.0), data, true, 0.0001))
        return Vec3f(0, 0, 0);
    const double length = std::hypot(data.direction.x, data.direction.y);
    if (length == 0.0)
        return Vec3f(0, 0, 0);
    return Vec3f(float(data.direction.y / length), float(-data.direction.x / length), 0.0f);
}

bool ConstraintGripPVIBehavior::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort)
{
    auto* pvi = dynamic_cast<PVIGizmo*>(grip);
    auto* tool = pvi ? dynamic_cast<EditTool*>(pvi->getTool()) : nullptr;
    const auto geometry = pvi ? pvi->getDesignGeometry() : nullptr;
    if (!tool || !geometry || !geometry->getConstraintManager() || !pvi->getProfileManip())
        return false;
    const Vec2f press = pvi->pressPosition();
    const float dx = std::abs(press.x - event.x);
    const float dy = std::abs(press.y - event.y);
    const bool vertical = dy > 2 && (dx < 2 || (dx > 2 && dx <= dy));
    pvi->setAxis(vertical);
    if (pvi->getGripType() == DesignGeom::eGripType::VerticalLinePassThroughPoint && !vertical) {
        if (m_verticalMoveDone)
            return true;
        abort = true;
        return false;
    }
    const Vec3d& start = pvi->dragStartPosition();
    const Vec3f startF(float(start.x), float(start.y), float(start.z));
    double station = 0.0, elevation = 0.0;
    if (!pvi->stationElevationAt(start, station, elevation))
        return false;
    bool ok = false;
    if (vertical) {
        const float h = tool->ComputeVertexElevation(startF, int(press.x), int(event.y), nullptr);
        const double modelElevation = tool->localEdit2World_D(Vec3d(start.x, start.y, double(h))).z;
        ok = geometry->moveControlPoint(pvi->PointId(), Vec3d(station, modelElevation, 0.0));
        if (ok && pvi->getGripType() == DesignGeom::eGripType::VerticalLinePassThroughPoint)
            m_verticalMoveDone = true;
    } else {
        const Vec3f n = pviPlaneNormal(*pvi);
        if (n.x == 0.0f && n.y == 0.0f)
            return false;
        Vec3d along;
        tool->computeVertexPt(startF, event.x, press.y, along, &n);
        double newStation = 0.0, ignored = 0.0;
        if (!pvi->stationElevationAt(Vec3d(along.x, along.y, start.z), newStation, ignored))
            return false;
        ok = geometry->moveControlPoint(pvi->PointId(), Vec3d(newStation, elevation, 0.0));
    }
    return ok;
}

} // namespace kvon
