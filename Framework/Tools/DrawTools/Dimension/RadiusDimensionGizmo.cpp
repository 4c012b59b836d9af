/*
 * Composes the end symbols from the base class's cross and arrow helpers and projects the line's
 * last point for the editor.
 */
#include "RadiusDimensionGizmo.h"

namespace kvon {

RadiusDimensionGizmo::RadiusDimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name)
    : DimensionGizmo(canvas, cs, type, name)
{
}

RadiusDimensionGizmo::~RadiusDimensionGizmo() = default;

bool RadiusDimensionGizmo::createEndPtSymbol(const GeometryBuffer& outline)
{
    if (outline.point_count() < 2)
        return false;
    addCrossAtPoint(outline.GetPoint(0));
    // endDirection() points from the rim to the centre, so the cone lies on the inner side of the
    // rim.
    addArrowAtPoint(outline.GetPoint(outline.point_count() - 1), endDirection(outline));
    return true;
}

Vec3f RadiusDimensionGizmo::calcEditorPosition()
{
    const GeometryBuffer& g = dimensionGeometry();
    if (g.point_count() <= 1)
        return Vec3f();
    return Vec3f(local2Screen(Vec3f(g.GetPoint(g.point_count() - 1))));
}

} // namespace kvon
