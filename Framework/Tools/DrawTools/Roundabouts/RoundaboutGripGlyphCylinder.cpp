/*
 * Builds a roundabout grip's cylinder, handing over to the base class when there is a road model
 * and otherwise placing it by the stored axis.
 */
#include "RoundaboutGripGlyphCylinder.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

RoundaboutGripGlyphCylinder::RoundaboutGripGlyphCylinder(bool dynamic, int orientation, float size, float radius,
                                                         const std::array<float, 4>& colour, const Vec3f& axis)
    : CFGripGlyphCylinder(dynamic, orientation, 0, size, radius, colour), m_axis(axis)
{
}

std::shared_ptr<SceneGraph> RoundaboutGripGlyphCylinder::createShape(
    const Vec3d& point, const std::shared_ptr<ModelCore::IRoadModel>& model) const
{
    if (model)
        return CFGripGlyphCylinder::createShape(point, model);
    // The default axis is all zeros, which has no direction, so it is passed to ends() as null
    // rather than as a vector of length zero.
    const bool hasAxis = m_axis.x != 0.0f || m_axis.y != 0.0f || m_axis.z != 0.0f;
    const Vec3d direction(m_axis.x, m_axis.y, m_axis.z);
    Vec3f from, to;
    ends(hasAxis ? &direction : nullptr, from, to);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateCylinder(from, to, radius(), color(), 10));
    return graph;
}

} // namespace kvon
