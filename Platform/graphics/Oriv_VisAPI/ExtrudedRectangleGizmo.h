#pragma once

// An extruded rectangle. A rectangle is given by three points: the first two
// are the ends of one side, the last one sets how far the opposite side
// lies (with two points it is that side alone). An axis-aligned box (the
// constructor's flag) is given by two opposite corners, the first and the
// last control point.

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
