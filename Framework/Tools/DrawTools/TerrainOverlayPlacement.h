#pragma once

// The plan maps of the terrain overlay placing tool, as 3 x 3 matrices in
// row-vector form (a point is (x, y, 1) * M; the last row is the
// translation), the form TerrainOverlayConfig keeps.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {
namespace TerrainOverlayPlacement {

using PlanMatrix = Mat<3, float>;

// The affine map sending p0 to (0, 0), p1 to (1, 1) and p2 to (0, 1).
// Points sharing an x with p0 give non-finite elements.
PlanMatrix threePointMap(const Vec2f& p0, const Vec2f& p1, const Vec2f& p2);
// The similarity (rotation, uniform scale, translation) sending p0 to (0, 0)
// and p1 to (1, 1); the identity when they coincide. Points sharing an x
// give non-finite elements.
PlanMatrix twoPointMap(const Vec2f& p0, const Vec2f& p1);
// Gauss-Jordan with partial pivoting; the zero matrix when there is no
// usable pivot.
PlanMatrix inverse(const PlanMatrix& m);
// a * b, applying a first to a row vector.
PlanMatrix product(const PlanMatrix& a, const PlanMatrix& b);
bool isZero(const PlanMatrix& m);
bool isFinite(const PlanMatrix& m);

} // namespace TerrainOverlayPlacement
} // namespace kvon
