#pragma once

// A single arrow in the scene, e.g. the handle of a grip that moves
// something up and down: a shaft and a cone from an origin along a
// direction, `size` long, in one colour. The owner places and scales it
// with setTransformation (applied to the arrow inside the gizmo); picks of
// it are told by hit.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class AxisGizmo : public Gizmo3D {
public:
    // The axis type is kept for the owner; a zero direction draws nothing.
    AxisGizmo(ICanvas* canvas, const LocalCS* localCS, int axisType, const Vec3f& position, const Vec3f& origin,
              const Vec3f& direction, float size, const Vec<4, float>& color);
    ~AxisGizmo() override;

    int axisType() const { return m_axisType; }
    void setTransformation(const Mat4f& transformation);
    const Mat4f& transformation() const { return m_transformation; }
    // Whether the pick names this arrow.
    bool hit(const ObjectInfo& info) const;
    // -1 when nothing is drawn.
    int arrowShape() const { return m_shape; }

private:
    int m_axisType;
    Mat4f m_transformation;
    int m_shape = -1;
};

} // namespace kvon
