/*
 * Supplies the default look of a grip, a box in one colour, which derived glyphs can replace by
 * overriding createShape.
 */
#include "CFGripGlyph.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

std::array<float, 4> CFGripGlyph::defaultColour()
{
    const Vec<4, float>& c = CFGripGlyphDefaultColor;
    return {c.x, c.y, c.z, c.w};
}

CFGripGlyph::CFGripGlyph(bool dynamic, int orientation, float size, const std::array<float, 4>& colour)
    : m_dynamic(dynamic), m_orientation(orientation), m_size(size), m_colour(colour)
{
}

CFGripGlyph::~CFGripGlyph() = default;

Color CFGripGlyph::color() const
{
    // Adding 0.5 before truncation rounds to nearest: 0.5 gives 128 and 1.0 gives 255. Values must
    // lie in 0 to 1 to fit a byte.
    const auto byte = [](float v) { return uint8_t(0.5f + 255.0f * v); };
    return Color(byte(m_colour[0]), byte(m_colour[1]), byte(m_colour[2]), byte(m_colour[3]));
}

std::shared_ptr<SceneGraph> CFGripGlyph::createShape(const Vec3d&, const std::shared_ptr<ModelCore::IRoadModel>&) const
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(m_size, m_size, m_size), color()));
    return graph;
}

bool CFGripGlyph::needsShapeUpdate(float, float, double) const
{
    // The mouse and time are ignored here, so a dynamic glyph asks for a rebuild at every call.
    return m_dynamic;
}

} // namespace kvon
