#pragma once

// A translucent filled polygon over the ground: the highlight of a junction
// zone, and the area a widening drag would change. Local edit coordinates.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <array>

namespace kvon {

class IntersectionHighlightGizmo : public Gizmo3D {
public:
    using Rgba = std::array<float, 4>;

    IntersectionHighlightGizmo(ICanvas* canvas, const LocalCS* localCS);
    ~IntersectionHighlightGizmo() override;

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    void setGeometry(const GeometryBuffer& polygon, const Rgba& colour);
    void rebuild(const Rgba& colour);
    const GeometryBuffer& polygon() const { return m_polygon; }

private:
    GeometryBuffer m_polygon;
};

} // namespace kvon
