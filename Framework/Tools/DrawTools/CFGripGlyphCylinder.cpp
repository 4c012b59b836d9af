#include "CFGripGlyphCylinder.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

CFGripGlyphCylinder::CFGripGlyphCylinder(bool dynamic, int orientation, int capMode, float size, float radius,
                                         const std::array<float, 4>& colour)
    : CFGripGlyph(dynamic, orientation, size, colour), m_radius(radius), m_capMode(capMode)
{
}

void CFGripGlyphCylinder::ends(const Vec3d* direction, Vec3f& from, Vec3f& to) const
{
    if ((orientation() == 1 || orientation() == 2) && direction) {
        Vec3d d = *direction;
        if (orientation() == 2)
            d = Vec3d(d.y, -d.x, d.z);
        const double lower = m_capMode == 1 ? 0.0 : size();
        const double upper = m_capMode == 2 ? 0.0 : size();
        from = Vec3f(float(-lower * d.x), float(-lower * d.y), float(-lower * d.z));
        to = Vec3f(float(upper * d.x), float(upper * d.y), float(upper * d.z));
        return;
    }
    from = Vec3f(0.0f, 0.0f, size() / 2.0f);
    to = Vec3f(0.0f, 0.0f, -size() / 2.0f);
}

std::shared_ptr<SceneGraph> CFGripGlyphCylinder::createShape(const Vec3d& point,
                                                             const std::shared_ptr<ModelCore::IRoadModel>& model) const
{
    const auto horizontal = model ? model->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation location;
    const bool along = horizontal && horizontal->getGeomDataNearPoint(Vec3d(point.x, point.y, 0.0), location);
    return shapeFor(along ? &location.direction : nullptr);
}

std::shared_ptr<SceneGraph> CFGripGlyphCylinder::shapeFor(const Vec3d* direction) const
{
    Vec3f from, to;
    ends(direction, from, to);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateCylinder(from, to, m_radius, color(), 10));
    return graph;
}

} // namespace kvon
