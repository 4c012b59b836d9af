#pragma once

// A length: arrowheads on both ends, the editor half the horizontal length
// from the end along the line.

#include <Framework/Tools/DrawTools/Dimension/DimensionGizmo.h>

namespace kvon {

class LengthDimensionGizmo : public DimensionGizmo {
public:
    LengthDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name);
    ~LengthDimensionGizmo() override;

    Vec3f calcEditorPosition() override;

protected:
    bool createEndPtSymbol(const GeometryBuffer& outline) override;
};

} // namespace kvon
