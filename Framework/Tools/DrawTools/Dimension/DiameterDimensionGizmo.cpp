/*
 * Leaves the drawing to the base class, supplying both arrowheads through its shared helper and
 * the editor's place from the line's first point.
 */
#include "DiameterDimensionGizmo.h"

namespace kvon {

DiameterDimensionGizmo::DiameterDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name)
    : DimensionGizmo(canvas, cs, type, name)
{
}

DiameterDimensionGizmo::~DiameterDimensionGizmo() = default;

bool DiameterDimensionGizmo::createEndPtSymbol(const GeometryBuffer& outline)
{
    return addArrowsAtBothEnds(outline);
}

Vec3f DiameterDimensionGizmo::calcEditorPosition()
{
    const GeometryBuffer& g = dimensionGeometry();
    // Fewer than two points give a default Vec3f.
    if (g.point_count() <= 1)
        return Vec3f();
    return Vec3f(local2Screen(Vec3f(g.GetPoint(0))));
}

} // namespace kvon
