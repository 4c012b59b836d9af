#pragma once

// Plane polygon clipping and areas (on GEOS). A polygon is its outer ring
// and its holes, points in order without the closing repeat; results come
// with the outer ring counter-clockwise and holes clockwise.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

struct PlanPolygon {
    std::vector<Vec2d> ring;
    std::vector<std::vector<Vec2d>> holes;
};
using PlanPolygonSet = std::vector<PlanPolygon>;

enum PolygonClipType { PolygonClip_Intersection = 0, PolygonClip_Union = 1, PolygonClip_Difference = 2 };

// The pieces of `subject` op `clip` (difference: subject less clip). A
// polygon that is not valid (a ring crossing itself) is mended first; a
// ring of fewer than 3 points is nothing. `unused` is kept for callers that
// pass it; it changes nothing.
PlanPolygonSet clipPolygon(PolygonClipType type, const PlanPolygon& subject, const PlanPolygon& clip,
                           bool unused = false);
// The same against the union of a set.
PlanPolygonSet clipPolygon(PolygonClipType type, const PlanPolygon& subject, const PlanPolygonSet& clip,
                           bool unused = false);
// The union of a set, as disjoint pieces.
PlanPolygonSet unionPolygons(const PlanPolygonSet& polygons);

// The signed plan area of a ring: positive when counter-clockwise.
double planRingSignedArea(const std::vector<Vec2d>& ring);

// The plan area: the outer ring's less its holes' (whatever their order).
double getClipperPolygonArea(const PlanPolygon& polygon);

} // namespace kvon
