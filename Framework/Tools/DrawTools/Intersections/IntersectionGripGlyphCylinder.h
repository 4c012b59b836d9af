#pragma once

// The cylinder glyph of intersection grips. An intersection's arms are no
// road models: the glyph lies along or across the centreline of the arm
// road its grip works on, and stands upright without one.

#include <Framework/Tools/DrawTools/CFGripGlyphCylinder.h>

#include <memory>

namespace kvon {

namespace ModelCore {
class IHorizGeomInfo;
}

class IntersectionGripGlyphCylinder : public CFGripGlyphCylinder {
public:
    IntersectionGripGlyphCylinder(bool dynamic, int orientation, int capMode, float size, float radius,
                                  const std::array<float, 4>& colour,
                                  std::shared_ptr<const ModelCore::IHorizGeomInfo> arm = nullptr);
    ~IntersectionGripGlyphCylinder() override;

    // `point` in model coordinates, as the arm's centreline.
    std::shared_ptr<SceneGraph> createShape(const Vec3d& point,
                                            const std::shared_ptr<ModelCore::IRoadModel>& model) const override;

private:
    std::shared_ptr<const ModelCore::IHorizGeomInfo> m_arm;
};

} // namespace kvon
