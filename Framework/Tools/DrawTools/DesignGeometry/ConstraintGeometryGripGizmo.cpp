/*
 * Places a grip on one control point of a road's design geometry, in plan or in profile, and
 * converts between the geometry's frame (relative to a reference point), the model's and the
 * tool's local one. getControlPoint builds on localPoint and may push a curve grip outward to
 * clear the intersection point, by a distance that depends on the size onGizmoUpdate stored.
 * stationElevationAt goes the other way, from a local position to station and elevation.
 * fitInScreen aims the camera at the position getControlPoint gives.
 */
#include "ConstraintGeometryGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <algorithm>
#include <cmath>

namespace kvon {

ConstraintGeometryGripGizmo::ConstraintGeometryGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                                         short classId, CONTROL_POINT_ID pointId,
                                                         std::vector<ShapePair> shapes, eGripType type,
                                                         unsigned mtbCount, bool visibleInEveryView)
    : ConstraintGripGizmo(tool, featurizer, classId, std::move(shapes), type, mtbCount, visibleInEveryView)
    , m_pointId(pointId)
{
}

ConstraintGeometryGripGizmo::ConstraintGeometryGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                                         short classId, CONTROL_POINT_ID pointId,
                                                         std::shared_ptr<ConstraintGripShape> shape,
                                                         std::shared_ptr<ConstraintGripBehaviorOriginal> behavior,
                                                         eGripType type, unsigned mtbCount, bool visibleInEveryView)
    : ConstraintGripGizmo(tool, featurizer, classId, std::move(shape), std::move(behavior), type, mtbCount,
                          visibleInEveryView)
    , m_pointId(pointId)
{
}

// Gives the point in the geometry's own frame, without the conversion that localPoint does.
bool ConstraintGeometryGripGizmo::geometryPoint(Vec3d& point) const
{
    const auto geometry = getDesignGeometry();
    return geometry && geometry->getControlPoint(m_pointId, point);
}

bool ConstraintGeometryGripGizmo::onGizmoUpdate(float x, float y, double time, const Mat4f& matrix,
                                                bool inProfileView, bool rebuildShapes, bool* visibleOut)
{
    // The grips are drawn scaled to the screen: that scale is a grip's size.
    m_gripSize = double(std::abs(matrix(0, 0)));
    // Called after the size is stored, so a getControlPoint call made during the base update uses
    // the current scale.
    return ConstraintGripGizmo::onGizmoUpdate(x, y, time, matrix, inProfileView, rebuildShapes, visibleOut);
}

bool ConstraintGeometryGripGizmo::getControlPoint(Vec3d& local) const
{
    if (!localPoint(m_pointId, local))
        return false;
    using T = DesignGeom::eGripType;
    // Only a curve's midpoint in plan is moved. Without a positive size there is no clearance to
    // work out, so the true position stands.
    if (getGripType() != T::CurveMidPoint || !m_pointId.horizontal || !(m_gripSize > 0.0))
        return true;
    Vec3d pi;
    // The same key selects the intersection point that belongs to this curve. If it is not found,
    // the midpoint is still a valid answer, hence true.
    if (!localPoint(CONTROL_POINT_ID(m_pointId.key, int32_t(T::PointOfIntersection), true, 0.0), pi))
        return true;
    const double dx = local.x - pi.x, dy = local.y - pi.y, apart = std::hypot(dx, dy);
    const double clearance = kCurveGripClearance * m_gripSize;
    // No bisector without a deflection; a curve long enough stands as it is.
    if (apart < 1e-9 || apart >= clearance)
        return true;
    // Moves the grip along the line from the intersection point through the midpoint until it is
    // the clearance away. With the intersection at (0, 0), the midpoint at (3, 4) and a clearance
    // of 10, apart is 5 and the grip lands at (6, 8). The height is not changed.
    local.x = pi.x + dx / apart * clearance;
    local.y = pi.y + dy / apart * clearance;
    return true;
}

bool ConstraintGeometryGripGizmo::localPoint(const CONTROL_POINT_ID& id, Vec3d& local) const
{
    Vec3d point;
    const auto geometry = getDesignGeometry();
    if (!geometry || !geometry->getControlPoint(id, point))
        return false;
    if (id.horizontal) {
        // The plan keeps no heights: with a profile the grip stands at the
        // profile's height where the point meets the alignment, as the road
        // is drawn there (the reference point's height may be far below).
        const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
        double station = 0.0, elevation = 0.0;
        // The reference height comes off because the point is still in the geometry's frame:
        // elevation 120 over a reference z of 100 gives 20. If one of these steps fails, the point
        // keeps its own z.
        if (manager && manager->hasProfile() && manager->getStationAtPoint(Vec3d(point.x, point.y, 0.0), station)
            && manager->getElevationAtStation(station, elevation))
            point.z = elevation - geometry->getReferencePoint().z;
        local = geometryToLocal(point);
        return true;
    }
    // A profile point is (station, elevation): it stands on the alignment
    // at its station, at its own elevation (model z).
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d plan;
    if (!manager || !manager->getPointAtStation(point.x, plan))
        return false;
    const Vec3d reference = geometry->getReferencePoint();
    // Only x and y get the reference added, as the elevation is already a model height. For
    // profile point (250, 31.5), station 250 gives the plan position and 31.5 becomes z.
    const Vec3d model(reference.x + plan.x, reference.y + plan.y, point.y);
    DrawToolBase* tool = getTool();
    local = tool ? tool->world2LocalEditCS_D(model) : model;
    return true;
}

bool ConstraintGeometryGripGizmo::stationElevationAt(const Vec3d& local, double& station, double& elevation) const
{
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    DrawToolBase* tool = getTool();
    if (!manager || !tool)
        return false;
    const Vec3d world = tool->localEdit2World_D(local);
    const Vec3d reference = geometry->getReferencePoint();
    // The manager works relative to the reference point, so it comes off x and y first. The
    // elevation is written only once a station is found, and is the model z unchanged.
    if (!manager->getStationAtPoint(Vec3d(world.x - reference.x, world.y - reference.y, 0.0), station))
        return false;
    elevation = world.z;
    return true;
}

void ConstraintGeometryGripGizmo::signalGripMoved() const
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(m_pointId, true);
}

void ConstraintGeometryGripGizmo::fitInScreen()
{
    DrawToolBase* tool = getTool();
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    const auto profile = isVertical() ? getProfileManip() : nullptr;
    Vec3d local;
    // Everything the framing needs is checked before the view is touched, so a failure leaves the
    // camera as it was.
    if (!tool || !manager || (isVertical() && !profile) || !getControlPoint(local))
        return;
    // Worked in the geometry's frame (the model less its reference point).
    const Vec3d reference = geometry->getReferencePoint();
    const Vec3d p = tool->localEdit2World_D(local) - reference;
    GeomLocationData data;
    if (!manager->getGeomDataNearPoint(Vec3d(p.x, p.y, 0.0), data, true, 0.0001))
        return;
    // The normal points to the right of the alignment's direction and is scaled to length one.
    Vec3d n(data.direction.y, -data.direction.x, 0.0);
    if (const double length = std::hypot(n.x, n.y); length > 0.0)
        n = Vec3d(n.x / length, n.y / length, 0.0);
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ICanvas* canvas = view ? view->renderCanvas() : nullptr;
    const ICamera* camera = canvas ? canvas->getCamera() : nullptr;
    BBox2d box;
    Vec3d d;
    if (isHorizontal()) {
        // Almost straight down, tilted slightly to the side of the normal;
        // framing the point's element.
        const double norm = std::sqrt(n.x * n.x + n.y * n.y + 10000.0);
        // 10000 is 100 squared, so d has length one. For n = (1, 0) it is about (0.01, 0, 1), a
        // tilt of roughly half a degree, which keeps the view direction from being parallel to the
        // up vector (0, 0, 1) used below.
        d = Vec3d(n.x / norm, n.y / norm, 100.0 / norm);
        DesignGeom::HLocation location;
        // If no element is found the box stays empty and the default distance applies.
        if (manager->horizontal().locate(Vec2d(p.x, p.y), location, 0.0001) && location.element >= 0)
            box = manager->horizontal().getHBBox(std::size_t(location.element));
    } else {
        // Level across the road, from the side the camera looks from,
        // framing the PVI's curve.
        d = n;
        if (view) {
            profile->getVerticalCurveBoundingBox(m_pointId.key, box);
            const Vec3d eye = viewPoint().eye - reference;
            // A negative dot product means the eye is on the side opposite to n; flipping d keeps
            // the camera on its present side of the road.
            if ((eye.x - p.x) * n.x + (eye.y - p.y) * n.y < 0.0)
                d = Vec3d(-n.x, -n.y, 0.0);
        }
    }
    double distance = 50.0;
    if (view && camera && !box.isEmpty()) {
        // The smaller angle is used so that the box's diagonal fits both ways. A diagonal of 100
        // seen at 90 degrees gives 100 / (2 * tan 45) = 50.
        const double fieldOfView = std::min(camera->horizontalFieldOfView(), camera->verticalFieldOfView());
        const double extent = (box.max - box.min).length();
        if (fieldOfView > 0.0 && extent > 0.0)
            distance = extent / (2.0 * std::tan(fieldOfView / 2.0));
    }
    // Back to model coordinates, which the tool's view point uses.
    const Vec3d target = p + reference;
    tool->SetViewPoint(ViewPoint(target + d * distance, target, Vec3d(0, 0, 1)));
}

} // namespace kvon
