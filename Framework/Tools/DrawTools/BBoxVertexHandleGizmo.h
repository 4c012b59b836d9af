#pragma once

// The vertex handle of an axis-aligned rectangle (corners 0 to 3, a closed
// ring may repeat corner 0 as point 4): moving one corner moves its two
// neighbours so that the rectangle stays aligned to the model's axes; the
// neighbours go onto the terrain.
//
// Main thread only.

#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

namespace kvon {

class BBoxVertexHandleGizmo : public VertexHandleGizmo {
public:
    BBoxVertexHandleGizmo(DrawToolBase* tool, const LocalCS* cs, int16_t classId, GeometryBuffer* geometry,
                          bool withCone, int vertexIndex);
    ~BBoxVertexHandleGizmo() override;

    bool OnMousePosition(const MouseEvent& event) override;
};

} // namespace kvon
