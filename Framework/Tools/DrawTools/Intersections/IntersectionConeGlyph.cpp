#include "IntersectionConeGlyph.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

IntersectionConeGlyph::IntersectionConeGlyph(const Vec3f& base, const Vec3f& tip, float radius)
    : CFGripGlyph(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour()), m_base(base), m_tip(tip),
      m_radius(radius)
{
}

std::shared_ptr<SceneGraph> IntersectionConeGlyph::createShape(const Vec3d&,
                                                               const std::shared_ptr<ModelCore::IRoadModel>&) const
{
    auto graph = std::make_shared<SceneGraph>();
    const Vec3f apex(m_base.x + m_tip.x, m_base.y + m_tip.y, m_base.z + m_tip.z);
    graph->addShape(SimpleShapes::CreateCone(m_base, apex, m_radius, color(), 10));
    return graph;
}

} // namespace kvon
