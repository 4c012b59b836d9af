/*
 * Marks both ends through the shared arrow helper and projects a point along the line to place the
 * editor.
 */
#include "LengthDimensionGizmo.h"

#include <cmath>

namespace kvon {

LengthDimensionGizmo::LengthDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name)
    : DimensionGizmo(canvas, cs, type, name)
{
}

LengthDimensionGizmo::~LengthDimensionGizmo() = default;

bool LengthDimensionGizmo::createEndPtSymbol(const GeometryBuffer& outline)
{
    return addArrowsAtBothEnds(outline);
}

Vec3f LengthDimensionGizmo::calcEditorPosition()
{
    const GeometryBuffer& g = dimensionGeometry();
    if (g.point_count() <= 1)
        return Vec3f();
    const Vec3d p0 = g.GetPoint(0), p1 = g.GetPoint(g.point_count() - 1);
    // From (0,0,0) to (6,8,0) the horizontal length is 10, so the editor is 5 back from the end,
    // at (3,4,0).
    const double horizontal = std::hypot(p0.x - p1.x, p0.y - p1.y);
    const Vec3d u = (p0 - p1).normalized();
    return Vec3f(local2Screen(Vec3f(p1 + u * (horizontal / 2))));
}

} // namespace kvon
