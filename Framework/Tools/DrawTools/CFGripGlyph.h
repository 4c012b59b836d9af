#pragma once

// Builds the shape of a component-feature grip: a box of edge `size`
// around the grip's point (the grip set places and scales it there).
// `dynamic` glyphs are rebuilt while their grip is dragged.

#include <Framework/Tools/DrawTools/CFGripGlyphDefaults.h>

#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <memory>

namespace kvon {

class SceneGraph;
struct Color;

namespace ModelCore {
class IRoadModel;
}

class CFGripGlyph {
public:
    // Orientation: 0 upright, 1 along the road, 2 across it.
    CFGripGlyph(bool dynamic, int orientation, float size, const std::array<float, 4>& colour);
    virtual ~CFGripGlyph();

    // `point` in model coordinates, for glyphs that follow the road there.
    virtual std::shared_ptr<SceneGraph> createShape(const Vec3d& point,
                                                    const std::shared_ptr<ModelCore::IRoadModel>& model) const;
    virtual bool needsShapeUpdate(float mouseX, float mouseY, double time) const;

    bool dynamic() const { return m_dynamic; }
    int orientation() const { return m_orientation; }
    float size() const { return m_size; }
    // Bytes of the colour (0.5 + 255 x value, truncated).
    Color color() const;

    static constexpr float kDefaultSize = CFGripGlyphDefaultSize;
    // CFGripGlyphDefaultColor, the one colour every default glyph shares.
    static std::array<float, 4> defaultColour();

private:
    bool m_dynamic;
    int m_orientation;
    float m_size;
    std::array<float, 4> m_colour;
};

} // namespace kvon
