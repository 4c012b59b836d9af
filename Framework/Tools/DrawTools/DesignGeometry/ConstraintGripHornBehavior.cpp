#include "ConstraintGripHornBehavior.h"

#include "ConstraintGripPVIBehavior.h"
#include "PVIGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_VisAPI/MouseEvent.h>

namespace kvon {

ConstraintGripHornBehavior::ConstraintGripHornBehavior(bool isRightHorn)
    : m_isRightHorn(isRightHorn)
{
}

bool ConstraintGripHornBehavior::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool&)
{
    auto* pvi = dynamic_cast<PVIGizmo*>(grip);
    const auto profile = pvi ? pvi->getProfileManip() : nullptr;
    auto* tool = pvi ? dynamic_cast<EditTool*>(pvi->getTool()) : nullptr;
    const auto geometry = pvi ? pvi->getDesignGeometry() : nullptr;
    if (!profile || !tool || !geometry)
        return false;
    const unsigned index = pvi->PointId().key;
    Vec2d runRise;
    if (!(m_isRightHorn ? profile->getPVIGradeIn(index, runRise) : profile->getPVIGradeOut(index, runRise))
        || runRise.x == 0.0)
        return false;
    const Vec3d& base = pvi->committedPosition();
    const Vec3f n = ConstraintGripPVIBehavior::pviPlaneNormal(*pvi);
    if (n.x == 0.0f && n.y == 0.0f)
        return false;
    Vec3d along;
    tool->computeVertexPt(Vec3f(float(base.x), float(base.y), float(base.z)), event.x, event.y, along, &n);
    double s0 = 0.0, s1 = 0.0, z0 = 0.0, ignored = 0.0;
    if (!pvi->stationElevationAt(base, s0, z0) || !pvi->stationElevationAt(along, s1, ignored))
        return false;
    return geometry->moveControlPoint(pvi->PointId(), Vec3d(s1, z0 + (s1 - s0) * runRise.y / runRise.x, 0.0));
}

} // namespace kvon
