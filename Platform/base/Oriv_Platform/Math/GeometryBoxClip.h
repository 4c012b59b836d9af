#pragma once

// Cutting feature geometry at a box in plan (on GEOS, beside the other plan
// operations of GeometryBuffer).

#include <Oriv_Platform/Math/BBox.h>

namespace kvon {

class GeometryBuffer;

// Lines and polygons: `out` becomes the part of `in` inside `box` in plan,
// cut at its edges (a cut vertex takes the height interpolated along its
// segment), a single or multi geometry of `in`'s kind, with `in`'s
// dimensionality; empty when no part of that kind lies inside (a polygon
// only touching the box). Points are kept when inside. False, with `out`
// empty, when `in` cannot be read or GEOS refuses it.
bool ClipGeometryToBox(const GeometryBuffer& in, const BBox<2, double>& box, GeometryBuffer& out);

} // namespace kvon
