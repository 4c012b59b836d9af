/*
 * Builds the arrow once, in the constructor, as a cylinder and a cone in one scene graph, and
 * keeps the index of that shape. Later moves only set the shape's matrix, and picks are matched by
 * selection ID.
 */
#include "AxisGizmo.h"

#include "SceneGraph.h"
#include "Shape.h"
#include "SimpleShapes.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Visualization/GizmoManager.h>

namespace kvon {

AxisGizmo::AxisGizmo(ICanvas* canvas, const LocalCS* localCS, int axisType, const Vec3f& position,
                     const Vec3f& origin, const Vec3f& direction, float size, const Vec<4, float>& color)
    : Gizmo3D(canvas, localCS, position, false, 0)
    , m_axisType(axisType)
{
    const float length = direction.length();
    // The negated comparisons also catch NaN. After this return m_shape stays -1, which
    // setTransformation and hit test before using the shape.
    if (!(length > 0.0f) || !(size > 0.0f))
        return;
    // Only the direction's heading counts: with size 2 the neck lies 1.5 from the origin and the
    // tip 2, however long the direction is.
    const Vec3f unit = direction * (1.0f / length);
    const Color rgba = Color::fromFloats(color);
    // The shaft three quarters of the length, the cone the rest.
    const Vec3f neck = origin + unit * (0.75f * size);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateCylinder(origin, neck, 0.05f * size, rgba, 12));
    graph->addShape(SimpleShapes::CreateCone(neck, origin + unit * size, 0.15f * size, rgba, 16));
    graph->setEffectName(L"SolidColorEffect");
    m_shape = addShape(std::move(graph), 0, "Axis");
}

AxisGizmo::~AxisGizmo() = default;

void AxisGizmo::setTransformation(const Mat4f& transformation)
{
    m_transformation = transformation;
    if (m_shape >= 0)
        setShapeMatrix(m_shape, transformation);
}

bool AxisGizmo::hit(const ObjectInfo& info) const
{
    return m_shape >= 0 && IsGizmo(info) && info.featureID() == SelectionID();
}

} // namespace kvon
