#pragma once

// One derived element of a horizontal alignment: a line, a circular arc or a
// clothoid. Elements are made by HAlignment from its vertices; the GUID and
// element id stay the same across edits that keep the element.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Platform/Math/BBox.h>

#include <string>
#include <vector>

namespace kvon::DesignGeom {

class HCurve {
public:
    const std::string& getGuid() const { return guid; }
    DesignGeomElementID getElementId() const { return {0, elementId}; }
    HCurveType getHCurveType() const { return type; }
    Vec2d getStartPoint() const { return startPoint; }
    Vec2d getEndPoint() const { return endPoint; }
    double getLength() const { return length; }
    // Arc: its radius; spiral: the radius at its curved end; line: 0.
    double getRadius() const { return radius; }
    double getStartStation() const { return startStation; }
    double getEndStation() const { return startStation + length; }
    bool isValid() const { return !guid.empty(); }

    // Point and heading (radians from +x, counter-clockwise) at distance s
    // from the element's start, s clamped to [0, length].
    Vec2d pointAt(double s) const;
    double headingAt(double s) const;
    // Signed curvature at s: positive turning left.
    double curvatureAt(double s) const;

    // Polyline from start to end whose chords stay within chordTolerance of
    // the element.
    std::vector<Vec2d> tessellate(double chordTolerance) const;
    BBox<2, double> boundingBox() const;

    // Distance s along the element of the point nearest to q.
    double nearestDistance(const Vec2d& q) const;

    // Same element in the same place and shape; its station may differ.
    bool sameGeometry(const HCurve& other) const;
    friend bool operator==(const HCurve& a, const HCurve& b);

    std::string guid;
    std::uint32_t elementId = 0;
    HCurveType type = HCurveType::Line;
    Vec2d startPoint;
    Vec2d endPoint;
    double startHeading = 0.0;
    double length = 0.0;
    double radius = 0.0;
    double startStation = 0.0;
    // The vertex the element belongs to: for a line the vertex it leaves, for
    // a curve the PI that carries it.
    std::size_t vertex = 0;
    // +1 turning left, -1 turning right (curves only).
    int turn = 1;

    // Spiral frame: its zero-curvature point, the heading there pointing into
    // the spiral, the turn seen from there, A^2, and whether the element runs
    // towards that point (spiral out of a curve).
    Vec2d zeroPoint;
    double zeroHeading = 0.0;
    int zeroTurn = 1;
    double a2 = 0.0;
    bool reversed = false;
};

} // namespace kvon::DesignGeom
