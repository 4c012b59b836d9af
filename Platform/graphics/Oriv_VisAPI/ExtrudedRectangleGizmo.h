#pragma once

// An extruded rectangle given by two opposite corners (the first and the
// last control point). The flag of the constructor says whether
// the shape stands for an axis-aligned box; both draw the same rectangle.

#include <Oriv_VisAPI/ExtrudedPolygonGizmo.h>

namespace kvon {

class ExtrudedRectangleGizmo : public ExtrudedPolygonGizmo {
public:
    ExtrudedRectangleGizmo(ICanvas* canvas, const LocalCS* localCS, float first, float second, bool axisAligned);

    bool IsAxisAligned() const { return m_axisAligned; }
    std::vector<Vec2f> Polygon() const override;
    void SetPolygon(const std::vector<Vec2f>& polygon) override;
    bool IsPolygonValid() const override;

private:
    bool m_axisAligned;
};

} // namespace kvon
