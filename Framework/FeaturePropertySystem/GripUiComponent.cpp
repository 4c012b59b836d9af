#include "GripUiComponent.h"

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <Qt>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kvon {
namespace DesignGeometry {

GripUiComponent::GripUiComponent(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position)
    : Gizmo3D(canvas, localCS, position, true, 0), m_gripCanvas(canvas)
{
}

GripUiComponent::~GripUiComponent() = default;

std::string GripUiComponent::placeShape(const std::shared_ptr<Shape>& shape, const std::string& key)
{
    std::shared_ptr<SceneGraph> graph;
    if (shape) {
        graph = std::make_shared<SceneGraph>();
        graph->addShape(shape);
    }
    return placeGraph(std::move(graph), key);
}

std::string GripUiComponent::placeGraph(std::shared_ptr<SceneGraph> graph, const std::string& key)
{
    if (!key.empty()) {
        // Keys come from this component; anything else replaces nothing.
        errno = 0;
        char* end = nullptr;
        const long index = std::strtol(key.c_str(), &end, 10);
        if (errno || end == key.c_str() || *end || index < INT_MIN || index > INT_MAX || !graph)
            return std::string();
        return setShape(static_cast<int>(index), graph) ? key : std::string();
    }
    return std::to_string(addShape(std::move(graph), 1, std::string()));
}

int GripUiComponent::addShape(std::shared_ptr<SceneGraph> graph, int type, const std::string& name)
{
    const int index = Gizmo3D::addShape(std::move(graph), type, name);
    m_shapeIndices.push_back(index);
    return index;
}

bool GripUiComponent::setShapeSelected(int id, bool selected)
{
    if (selected || id == m_currentSelectedShape)
        m_currentSelectedShape = selected ? id : -1;
    return Gizmo3D::setShapeSelected(id, selected);
}

int GripUiComponent::pickedShape(const MouseEvent& event, int* lastExamined)
{
    ObjectInfo picked;
    if (!hitTest(Vec2f(std::trunc(event.x), std::trunc(event.y)), -1, picked))
        return -1;
    for (const int index : m_shapeIndices) {
        if (!shapeValid(index))
            continue;
        if (lastExamined)
            *lastExamined = index;
        if (shapeSelectionID(index) == picked)
            return index;
    }
    return -1;
}

bool GripUiComponent::onLeftMouseButtonDown(const MouseEvent& event, int& index)
{
    const int hit = pickedShape(event, nullptr);
    if (hit < 0)
        return false;
    if (hit != m_currentSelectedShape) {
        if (shapeValid(m_currentSelectedShape))
            setShapeSelected(m_currentSelectedShape, false);
        setShapeSelected(hit, true);
        index = hit;
    }
    m_pressed = true;
    return true;
}

bool GripUiComponent::OnMousePosition(const MouseEvent&)
{
    if (m_pressed && shapeValid(m_currentSelectedShape)) {
        m_dragged = true;
        return true;
    }
    return false;
}

bool GripUiComponent::onLeftMouseButtonUp(const MouseEvent&, int& index)
{
    if (m_dragged && shapeValid(m_currentSelectedShape)) {
        m_dragged = false;
        index = m_currentSelectedShape;
        m_pressed = false;
        return true;
    }
    m_pressed = false;
    return false;
}

bool GripUiComponent::onRightMouseButtonDown(const MouseEvent& event, int& index)
{
    return pickedShape(event, &index) >= 0;
}

bool GripUiComponent::onKeyDown(int key)
{
    if (key != Qt::Key_Escape || !shapeValid(m_currentSelectedShape))
        return false;
    setShapeSelected(m_currentSelectedShape, false);
    m_dragged = false;
    m_currentSelectedShape = -1;
    return true;
}

bool GripUiComponent::OnMouseButtonDown(const MouseEvent&)
{
    return false;
}

bool GripUiComponent::OnMouseButtonUp(const MouseEvent&)
{
    return false;
}

std::string GripUiComponent::createBox(const Vec3f& from, const Vec3f& to, const Color& color, const std::string& key)
{
    const Vec3f centre((from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2);
    const Vec3f size(std::fabs(to.x - from.x), std::fabs(to.y - from.y), std::fabs(to.z - from.z));
    return placeShape(SimpleShapes::CreateBox(centre, size, color), key);
}

std::string GripUiComponent::createBox(const BBox<3, float>& box, const Color& color, const std::string& key)
{
    return createBox(box.min, box.max, color, key);
}

std::string GripUiComponent::createWiredBox(const BBox<3, float>& box, const Color& color, const std::string& key)
{
    return placeShape(SimpleShapes::CreateWiredBox(box, color), key);
}

std::string GripUiComponent::createCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                            int segments, const std::string& key)
{
    return placeShape(SimpleShapes::CreateCylinder(from, to, radius, color, segments), key);
}

std::string GripUiComponent::createCone(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                        int segments, const std::string& key)
{
    return placeShape(SimpleShapes::CreateCone(from, to, radius, color, segments), key);
}

std::string GripUiComponent::createArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                                         float headLength, float headWidth, float thickness, const Color& color,
                                         const std::string& key)
{
    return placeShape(
        SimpleShapes::CreateArrow(tail, head, up, shaftWidth, headLength, headWidth, thickness, color), key);
}

std::string GripUiComponent::createWiredExtrudedQuad(const Vec2f (&points)[5], const Color& color,
                                                     const std::string& key)
{
    return placeShape(SimpleShapes::CreateWiredExtrudedQuad(points, color), key);
}

std::string GripUiComponent::createExtrudedPolygon(const std::vector<Vec2f>& outline, float bottom, float top,
                                                   const Color& fill, const Color& edge, bool closed,
                                                   const std::string& key)
{
    return placeGraph(SimpleShapes::CreateExtrudedPolygon(outline, bottom, top, fill, edge, closed), key);
}

std::string GripUiComponent::createTorusArc(const Color& color, float majorRadius, float tubeRadius, float fromAngle,
                                            float toAngle, int segments, const std::string& key)
{
    return placeShape(SimpleShapes::CreateTorusArc(majorRadius, tubeRadius, fromAngle, toAngle, color, segments), key);
}

std::string GripUiComponent::createSquarePyramid(const Vec3f (&points)[5], const Color& color, const std::string& key)
{
    return placeShape(SimpleShapes::CreateSquarePyramid(points, color), key);
}

std::string GripUiComponent::createCorner(const Vec3f& corner, const Vec3f& reach, const Color& color,
                                          const std::string& key)
{
    return placeShape(SimpleShapes::CreateCorner(corner, reach, color), key);
}

std::string GripUiComponent::createGrid(float spacing, float size, const Vec3f& centre, const std::string& key)
{
    return placeShape(SimpleShapes::CreateGrid(spacing, size, centre), key);
}

std::string GripUiComponent::createRibbonPolyline(const std::vector<Vec3f>& points, const Vec3f& normal, float width,
                                                  const Color& color, bool closed, const std::string& key)
{
    return placeShape(SimpleShapes::CreateRibbonPolyline(points, normal, width, color, closed), key);
}

std::string GripUiComponent::createPolylineQuadStripe(const std::vector<Vec3f>& points, float width, bool closed,
                                                      const std::string& key)
{
    return placeShape(SimpleShapes::CreatePolylineQuadStripe(points, width, closed), key);
}

float GripUiComponent::getElevationAtPoint(const Vec3f& point)
{
    if (!std::isnan(point.z) || !m_gripCanvas)
        return point.z;
    Vec3f local(point.x, point.y, 0);
    return findElevationLocal(local) ? local.z : point.z;
}

} // namespace DesignGeometry
} // namespace kvon
