/*
 * Builds the cylinder from the direction of an arm's centreline near the grip point, or leaves the
 * work to the base class when no arm was given.
 */
#include "IntersectionGripGlyphCylinder.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>

namespace kvon {

IntersectionGripGlyphCylinder::IntersectionGripGlyphCylinder(bool dynamic, int orientation, int capMode, float size,
                                                             float radius, const std::array<float, 4>& colour,
                                                             std::shared_ptr<const ModelCore::IHorizGeomInfo> arm)
    : CFGripGlyphCylinder(dynamic, orientation, capMode, size, radius, colour)
    , m_arm(std::move(arm))
{
}

IntersectionGripGlyphCylinder::~IntersectionGripGlyphCylinder() = default;

std::shared_ptr<SceneGraph> IntersectionGripGlyphCylinder::createShape(
    const Vec3d& point, const std::shared_ptr<ModelCore::IRoadModel>& model) const
{
    if (!m_arm)
        return CFGripGlyphCylinder::createShape(point, model);
    ModelCore::HorizLocation location;
    // The lookup is made at height zero. The direction is passed on only when the lookup succeeds;
    // otherwise shapeFor gets null and has no direction to follow.
    const bool along = m_arm->getGeomDataNearPoint(Vec3d(point.x, point.y, 0.0), location);
    return shapeFor(along ? &location.direction : nullptr);
}

} // namespace kvon
