#pragma once

// A ground outline extruded into a vertical band: the control points (x, y in
// the gizmo's local coordinate system) define the outline, the vertical
// extent its bottom and top (local z). While shown and with at least two
// outline points it paints its walls with QPainter into the overlay of each
// frame and screenshot of its graphics context, projected with the frame's
// camera; nothing of it enters the render list, so picks never name it.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

class QPainter;

namespace kvon {

class BrivoCamera;

class ExtrudedPolygonGizmo : public Gizmo3D {
public:
    // The two numbers are kept for the drawing code (unused by the outline).
    ExtrudedPolygonGizmo(ICanvas* canvas, const LocalCS* localCS, float first = 0.0f, float second = 0.0f);
    ~ExtrudedPolygonGizmo() override;

    void AppendControlPoint(float x, float y);
    // Out-of-range indices are ignored.
    void UpdateControlPoint(int index, float x, float y);
    void RemoveLastControlPoint();
    int ControlPointCount() const { return int(m_controlPoints.size()); }
    const std::vector<Vec2f>& ControlPoints() const { return m_controlPoints; }
    // Drops every control point.
    void RemoveShape();

    // The outline that the control points define; the polygon gizmo's are
    // its control points.
    virtual std::vector<Vec2f> Polygon() const;
    // The control points become those of `polygon` (shapes with fixed corner
    // counts keep the box of it).
    virtual void SetPolygon(const std::vector<Vec2f>& polygon);
    // Whether the outline encloses an area.
    virtual bool IsPolygonValid() const;

    void SetVerticalExtent(float bottom, float top);
    float Bottom() const { return m_bottom; }
    float Top() const { return m_top; }
    void SetFillColor(float red, float green, float blue, float alpha);
    const Color& FillColor() const { return m_fill; }

    void Show() override;
    void Hide() override;
    bool IsShown() const { return m_shown; }

    // The walls over a frame of width x height pixels (what the context's
    // overlay painter calls).
    void paint(QPainter& painter, const BrivoCamera& camera, int width, int height) const;

protected:
    std::vector<Vec2f> m_controlPoints;

private:
    int m_painterId = 0;
    float m_bottom = 0.0f;
    float m_top = 0.0f;
    Color m_fill = Color::fromFloats(0.0f, 0.0f, 1.0f, 0.4f);
    bool m_shown = false;
};

} // namespace kvon
