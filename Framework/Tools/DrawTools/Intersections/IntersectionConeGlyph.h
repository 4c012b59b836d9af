#pragma once

// A cone glyph: from a base point along a tip vector, for the curb-return
// radius grip (pointing from the arc's centre through the arc).

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

namespace kvon {

class IntersectionConeGlyph : public CFGripGlyph {
public:
    IntersectionConeGlyph(const Vec3f& base, const Vec3f& tip, float radius);

    std::shared_ptr<SceneGraph> createShape(const Vec3d& point,
                                            const std::shared_ptr<ModelCore::IRoadModel>& model) const override;
    const Vec3f& base() const { return m_base; }
    const Vec3f& tip() const { return m_tip; }
    float coneRadius() const { return m_radius; }

private:
    Vec3f m_base;
    Vec3f m_tip;
    float m_radius;
};

} // namespace kvon
