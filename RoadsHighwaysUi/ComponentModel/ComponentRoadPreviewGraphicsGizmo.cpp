/*
 * Keeps a map from key to shape id on top of the shapes of Gizmo3D. The set methods each build a
 * scene graph and pass it to replaceShape, the one place where ids enter the map; hide, show and
 * remove look the id up again. A set method that cannot build its graph returns without touching
 * the map, so the key's earlier shape stays as it was.
 */
#include "ComponentRoadPreviewGraphicsGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/NavToolBase.h>
#include <Styles/LinearFeatureStyle.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>

namespace kvon {

ComponentRoadPreviewGraphicsGizmo::ComponentRoadPreviewGraphicsGizmo(NavToolBase* tool)
    : Gizmo3D(tool ? tool->canvas() : nullptr, tool ? tool->localEditCS() : nullptr, Vec3f(0, 0, 0), true, 0),
      m_tool(tool)
{
    // The size stays zero until the first onGizmoUpdate sets the scale to 1.
    SetSize(0, 0, 0);
    setHighlighting(Color());
}

ComponentRoadPreviewGraphicsGizmo::~ComponentRoadPreviewGraphicsGizmo() = default;

bool ComponentRoadPreviewGraphicsGizmo::onGizmoUpdate(float, float, double)
{
    if (IsDone())
        return false;
    // World scale: the preview lies on the road, not at a screen size.
    SetSize(1, 1, 1);
    return true;
}

// A null graph leaves the old shape in place. Otherwise the old shape goes first, so if addShape
// then returns a negative id the key ends up holding nothing.
void ComponentRoadPreviewGraphicsGizmo::replaceShape(const std::wstring& key, std::shared_ptr<SceneGraph> graph)
{
    if (!graph)
        return;
    const auto it = m_shapes.find(key);
    if (it != m_shapes.end()) {
        // The qualification is needed: this class's removeShape takes a key and hides the base
        // method that takes an id.
        Gizmo3D::removeShape(it->second);
        m_shapes.erase(it);
    }
    const int id = addShape(std::move(graph), 0, std::string());
    if (id >= 0)
        m_shapes[key] = id;
}

namespace {

std::shared_ptr<SceneGraph> previewGraph(std::shared_ptr<Shape> shape, const Vec3f& translation)
{
    if (!shape)
        return nullptr;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape), Mat4f::translation(translation));
    return graph;
}

} // namespace

void ComponentRoadPreviewGraphicsGizmo::setArrow(const std::wstring& key, const Vec3f& tail, const Vec3f& head,
                                                 const Vec3f& up, float shaftWidth, float headLength, float headWidth,
                                                 float thickness, const Color& color, double offset)
{
    replaceShape(key, previewGraph(SimpleShapes::CreateArrow(tail, head, up, shaftWidth, headLength, headWidth,
                                                             thickness, color),
                                   Vec3f(0, 0, float(offset))));
}

// The cylinder is built around the origin and moved to the centre by the graph's translation, with
// the offset added to z. A zero direction returns early, which also avoids dividing by zero below.
void ComponentRoadPreviewGraphicsGizmo::setCylinder(const std::wstring& key, const Vec3f& centre,
                                                    const Vec3f& direction, const Vec2f& size, const Color& color,
                                                    double offset)
{
    const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (norm <= 0.0f)
        return;
    // Dividing by the norm lets the direction have any length. With direction (3, 0, 4) and size
    // (2, 10) the norm is 5, half is 1 and reach is (3, 0, 4), so the ends lie 5 either side of
    // the centre: length 10, radius 1.
    const float half = size.y / 2.0f / norm;
    const Vec3f reach(direction.x * half, direction.y * half, direction.z * half);
    replaceShape(key, previewGraph(SimpleShapes::CreateCylinder(Vec3f(-reach.x, -reach.y, -reach.z), reach,
                                                                size.x / 2.0f, color, 10),
                                   Vec3f(centre.x, centre.y, centre.z + float(offset))));
}

void ComponentRoadPreviewGraphicsGizmo::setTriangles(const std::wstring& key, const std::vector<Vec3f>& points,
                                                     const Color& color, double offset)
{
    replaceShape(key, previewGraph(SimpleShapes::CreateTriangles(points, color, 0), Vec3f(0, 0, float(offset))));
}

MarkupStyle ComponentRoadPreviewGraphicsGizmo::previewMarkupStyle(const Color& color)
{
    MarkupStyle style(L"", L"", L"", 1, 1, 1, 0, GeometryBuffer::CornerCurveType(0), Color(), 0.5, false, false,
                      false, 0, 0, 0, false);
    style.strokeFile = L"styles/symboldef/Solid_Centerline.sd";
    style.color = color;
    // No height in the style: setPolygonMarkup applies the whole offset through the graph's
    // transform, and a value here could add to it.
    style.heightOffset = 0;
    style.drawControlPolyline = false;
    style.auxiliaryFlag = true;
    return style;
}

void ComponentRoadPreviewGraphicsGizmo::setPolygonMarkup(const std::wstring& key, const GeometryBuffer& geometry,
                                                         const Color& color, double offset, double screenScale)
{
    // The generator comes from a drawing tool. With a null tool, or one of another kind, the cast
    // gives null and the call does nothing.
    auto* drawTool = dynamic_cast<DrawToolBase*>(m_tool);
    PlaygroundGenerator* generator = drawTool ? drawTool->Gen() : nullptr;
    if (!generator)
        return;
    std::shared_ptr<SceneGraph> graph =
        generator->stylizePolygonMarkup(geometry, previewMarkupStyle(color), float(screenScale));
    if (!graph)
        return;
    // Just under the surface it outlines, as a markup lies.
    graph->setTransform(Mat4f::translation(Vec3f(0, 0, float(offset - 0.5))) * graph->transform());
    replaceShape(key, std::move(graph));
}

// The shape and its key stay in the map, so showShape can bring it back without a rebuild.
void ComponentRoadPreviewGraphicsGizmo::hideShape(const std::wstring& key)
{
    if (const int id = shapeOf(key); id >= 0)
        setShapeVisible(id, false);
}

void ComponentRoadPreviewGraphicsGizmo::showShape(const std::wstring& key)
{
    if (const int id = shapeOf(key); id >= 0)
        setShapeVisible(id, true);
}

void ComponentRoadPreviewGraphicsGizmo::removeShape(const std::wstring& key)
{
    const auto it = m_shapes.find(key);
    if (it == m_shapes.end())
        return;
    Gizmo3D::removeShape(it->second);
    // The key is erased with the shape, or later calls would use an id that no longer belongs to
    // it.
    m_shapes.erase(it);
}

int ComponentRoadPreviewGraphicsGizmo::shapeOf(const std::wstring& key) const
{
    // find, unlike operator[], adds no entry for an unknown key, so shapeCount stays right.
    const auto it = m_shapes.find(key);
    return it == m_shapes.end() ? -1 : it->second;
}

} // namespace kvon
