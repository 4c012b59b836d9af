#pragma once

// A cylinder grip shape: upright, or lying along or across the road at the
// grip's point. Cap mode 0 reaches to both sides, 1 only to the positive
// side of its direction, 2 only to the negative side (the side of the road
// a lane property belongs to).

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

namespace kvon {

class CFGripGlyphCylinder : public CFGripGlyph {
public:
    CFGripGlyphCylinder(bool dynamic, int orientation, int capMode, float size, float radius,
                        const std::array<float, 4>& colour);

    std::shared_ptr<SceneGraph> createShape(const Vec3d& point,
                                            const std::shared_ptr<ModelCore::IRoadModel>& model) const override;

    // The two ends of the cylinder around the grip's point, given the road's
    // plan direction there (none: upright).
    void ends(const Vec3d* direction, Vec3f& from, Vec3f& to) const;
    // The cylinder for that direction (none: upright).
    std::shared_ptr<SceneGraph> shapeFor(const Vec3d* direction) const;

    float radius() const { return m_radius; }
    int capMode() const { return m_capMode; }

private:
    float m_radius;
    int m_capMode;
};

} // namespace kvon
