/*
 * Turns the drag of a curve's end into a move of that end in the horizontal alignment. onDrag
 * finds the ground point, and the derived class's moveArcPoint passes it to moveArcEnd with its
 * choice of end. When the core refuses because the radius would be too large, onDrag writes a
 * radius taken from largestRadius instead.
 */
#include "ConstraintGripArcBehavior.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Oriv_DesignGeometryCore/Constraint.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <cmath>

namespace kvon {

bool ConstraintGripArcBehavior::moveArcEnd(ConstraintManager& manager, ConstraintGripGizmo* grip, const Vec3d& point,
                                           bool& tooLarge, bool atStart) const
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    if (!geometryGrip)
        return false;
    CONTROL_POINT_ID id = geometryGrip->PointId();
    // Only this copy's subKey changes, so the key of the grip's own id serves for either end.
    id.subKey = int32_t(atStart ? DesignGeom::eGripType::CurveStartPoint : DesignGeom::eGripType::CurveEndPoint);
    const DesignGeom::StatusCode status =
        manager.horizontal().moveControlPoint(ConstraintManager::toKernel(id), Vec2d(point.x, point.y));
    tooLarge = status == DesignGeom::StatusCode::RadiusTooLarge;
    return status == DesignGeom::StatusCode::Ok;
}

const double* ConstraintGripArcBehavior::largestRadius(const ConstraintManager& manager, unsigned vertex)
{
    // A failed read stores nothing, so the next call asks again.
    if (!m_maxRadius) {
        double low = 0.0, high = 0.0;
        if (const auto constraint = manager.getHorizontalConstraint(vertex);
            constraint && constraint->getValidMinMaxRange(vertex, Constraint::Validate_Radius, low, high))
            m_maxRadius = std::make_unique<double>(high);
    }
    return m_maxRadius.get();
}

bool ConstraintGripArcBehavior::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d world;
    if (!geometryGrip || !manager || !groundPoint(grip, event, true, world))
        return false;
    double radius = 0.0;
    bool tooLarge = false;
    if (moveArcPoint(*manager, grip, grip->worldToGeometry(world), radius, tooLarge))
        return true;
    // Other refusals end here without setting abort, so a later move of the same gesture can still
    // succeed.
    if (!tooLarge)
        return false;
    const unsigned vertex = geometryGrip->PointId().key;
    const double* largest = largestRadius(*manager, vertex);
    // The current values are read first, so that all but radius and curveType go back as they
    // were. A limit of 152.7 gives 152; a limit of 0.6 has the floor 0, so 0.6 itself is used.
    IDesignGeometryDef::CurveValues values;
    if (!largest || !(*largest > 0.0) || !geometry->getPICurveValues(geometryGrip->PointId(), values))
        return false;
    // The largest whole radius: a fraction more would not fit.
    values.radius = std::floor(*largest) > 0.0 ? std::floor(*largest) : *largest;
    values.curveType = 1;
    return geometry->setPICurveValues(geometryGrip->PointId(), values);
}

} // namespace kvon
