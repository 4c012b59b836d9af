#pragma once

// A radius: a cross on the centre, an arrowhead on the rim end, the editor
// at the rim end.

#include <Framework/Tools/DrawTools/Dimension/DimensionGizmo.h>

namespace kvon {

class RadiusDimensionGizmo : public DimensionGizmo {
public:
    RadiusDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name);
    ~RadiusDimensionGizmo() override;

    Vec3f calcEditorPosition() override;

protected:
    bool createEndPtSymbol(const GeometryBuffer& outline) override;
};

} // namespace kvon
