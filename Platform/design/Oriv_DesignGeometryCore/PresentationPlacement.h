#pragma once

// Where presentation values stand: beside an element, along the alignment,
// inside a closed outline. Plan coordinates local to the geometry.

#include <Oriv_DesignGeometryCore/Kernel/HCurve.h>

#include <vector>

namespace kvon {

class IDesignGeometryDef;

namespace PresentationPlacement {

// The point `s` along the element, `offset` to its left (negative: right).
Vec2d offsetPoint(const DesignGeom::HCurve& element, double s, double offset);
// The alignment as one polyline, from its first element's start.
std::vector<Vec2d> outline(const IDesignGeometryDef& geometry);
// Positive for a counter-clockwise ring; 0 for fewer than three points.
double signedArea(const std::vector<Vec2d>& ring);
// Area and centroid of a polyline taken as closed; false for fewer than
// three points or no area.
bool areaAndCentroid(const std::vector<Vec2d>& ring, double& area, Vec2d& centroid);

} // namespace PresentationPlacement
} // namespace kvon
