#pragma once

// A roundabout grip's cylinder: without a road to follow it lies along its
// axis (orientation 1) or across it (2), and stands upright without one.

#include <Framework/Tools/DrawTools/CFGripGlyphCylinder.h>

namespace kvon {

class RoundaboutGripGlyphCylinder : public CFGripGlyphCylinder {
public:
    RoundaboutGripGlyphCylinder(bool dynamic, int orientation, float size, float radius,
                                const std::array<float, 4>& colour, const Vec3f& axis = Vec3f(0.0f, 0.0f, 0.0f));

    std::shared_ptr<SceneGraph> createShape(const Vec3d& point,
                                            const std::shared_ptr<ModelCore::IRoadModel>& model) const override;
    void setAxis(const Vec3f& axis) { m_axis = axis; }
    const Vec3f& axis() const { return m_axis; }

private:
    Vec3f m_axis;
};

} // namespace kvon
