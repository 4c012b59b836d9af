#pragma once

// The gizmo with which the station pickers show their state: the line
// across the road at the station under the cursor (the tracker line), the
// lines of stations picked or anchored, and a translucent band between two
// stations (the region). The tools compute the geometry; the gizmo turns it
// into shapes of a constant apparent thickness, rebuilt on every change.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kvon {

class PlaygroundGenerator;
struct Shape;

// All coordinates in the gizmo's local coordinate system.
struct StationLineSet {
    std::vector<Vec3d> trackerLine; // drawn with exactly two points
    std::map<double, std::vector<Vec3d>> stationLines; // each drawn with exactly two points
    // A closed ring; its point 0 is never drawn.
    GeometryBuffer region{8, 1, false};
};

// The line across a road at a point, from offset `from` to offset `to`
// along the right-hand normal of the plan direction (normalised here),
// every coordinate rounded to single precision, at the point's elevation.
std::vector<Vec3d> StationPickerCrossLine(const Vec3d& point, const Vec2d& direction, double from, double to);

class StationPickerGizmo : public Gizmo3D {
public:
    using RGBA = std::array<float, 4>;
    enum GizmoShape { Cylinder = 0, FlatBand = 1 };

    StationPickerGizmo(ICanvas* canvas, const LocalCS* localCS);
    ~StationPickerGizmo() override;

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    void setLineSet(const StationLineSet& lineSet);
    const StationLineSet& lineSet() const { return m_lineSet; }
    void setRegionColor(const RGBA& color) { m_regionColor = color; }
    // How far above their points the lines are drawn.
    void setLift(double lift) { m_lift = lift; }
    double lift() const { return m_lift; }
    virtual void rebuildShapes();

    // The band's triangles over the vertices v0 .. vn-1 (the ring without
    // its point 0): two rails walked towards each other, a rung at a time.
    static std::vector<uint32_t> LadderTriangles(const std::vector<Vec3f>& vertices);

    // Picked stations, and the station under the cursor.
    RGBA lineColor;
    RGBA trackerColor;
    int trackerShape = Cylinder;

private:
    float lineWidth() const;

    StationLineSet m_lineSet;
    std::shared_ptr<PlaygroundGenerator> m_generator;
    RGBA m_regionColor;
    const double m_widthFactor = 0.15;
    double m_lift = 0.5;
};

} // namespace kvon
