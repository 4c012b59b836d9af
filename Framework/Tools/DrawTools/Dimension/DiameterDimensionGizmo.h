#pragma once

// A diameter: arrowheads on both ends, the editor at the start.

#include <Framework/Tools/DrawTools/Dimension/DimensionGizmo.h>

namespace kvon {

class DiameterDimensionGizmo : public DimensionGizmo {
public:
    DiameterDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name);
    ~DiameterDimensionGizmo() override;

    Vec3f calcEditorPosition() override;

protected:
    bool createEndPtSymbol(const GeometryBuffer& outline) override;
};

} // namespace kvon
