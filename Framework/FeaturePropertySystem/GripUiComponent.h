#pragma once

// The gizmo the grips of the edited feature are drawn on: a shape factory
// for the core's grip binding handlers, and the picking of those shapes (one
// selected grip, its drag, Escape to drop it).

#include <Framework/FeaturePropertySystem/IFeaturePropertyGripShapeCreator.h>

#include <Oriv_VisAPI/Gizmo3D.h>

#include <memory>
#include <vector>

namespace kvon {
class Shape;

namespace DesignGeometry {

class GripUiComponent : public Gizmo3D, public IFeaturePropertyGripShapeCreator {
public:
    GripUiComponent(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position);
    ~GripUiComponent() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    int addShape(std::shared_ptr<SceneGraph> graph, int type, const std::string& name) override;
    bool setShapeSelected(int id, bool selected) override;

    // `index` takes the newly selected shape (left down), the dragged shape
    // (left up) or the shape under the pointer (right down).
    virtual bool onLeftMouseButtonDown(const MouseEvent& event, int& index);
    virtual bool onLeftMouseButtonUp(const MouseEvent& event, int& index);
    virtual bool onRightMouseButtonDown(const MouseEvent& event, int& index);
    virtual bool onKeyDown(int key);

    std::string createBox(const Vec3f& from, const Vec3f& to, const Color& color, const std::string& key) override;
    std::string createBox(const BBox<3, float>& box, const Color& color, const std::string& key) override;
    std::string createWiredBox(const BBox<3, float>& box, const Color& color, const std::string& key) override;
    std::string createWiredExtrudedQuad(const Vec2f (&points)[5], const Color& color, const std::string& key) override;
    std::string createCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color, int segments,
                               const std::string& key) override;
    std::string createCone(const Vec3f& from, const Vec3f& to, float radius, const Color& color, int segments,
                           const std::string& key) override;
    std::string createExtrudedPolygon(const std::vector<Vec2f>& outline, float bottom, float top, const Color& fill,
                                      const Color& edge, bool closed, const std::string& key) override;
    std::string createTorusArc(const Color& color, float majorRadius, float tubeRadius, float fromAngle, float toAngle,
                               int segments, const std::string& key) override;
    std::string createSquarePyramid(const Vec3f (&points)[5], const Color& color, const std::string& key) override;
    std::string createCorner(const Vec3f& corner, const Vec3f& reach, const Color& color,
                             const std::string& key) override;
    std::string createGrid(float spacing, float size, const Vec3f& centre, const std::string& key) override;
    std::string createArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth, float headLength,
                            float headWidth, float thickness, const Color& color, const std::string& key) override;
    std::string createRibbonPolyline(const std::vector<Vec3f>& points, const Vec3f& normal, float width,
                                     const Color& color, bool closed, const std::string& key) override;
    std::string createPolylineQuadStripe(const std::vector<Vec3f>& points, float width, bool closed,
                                         const std::string& key) override;
    float getElevationAtPoint(const Vec3f& point) override;

    int getCurrentSelectedShape() const { return m_currentSelectedShape; }
    std::vector<int> getShapeIndices() const { return m_shapeIndices; }

private:
    std::string placeShape(const std::shared_ptr<Shape>& shape, const std::string& key);
    std::string placeGraph(std::shared_ptr<SceneGraph> graph, const std::string& key);
    // The listed valid shape under the pointer; -1 for none.
    int pickedShape(const MouseEvent& event, int* lastExamined);

    ICanvas* m_gripCanvas;
    std::vector<int> m_shapeIndices;
    bool m_dragged = false;
    bool m_pressed = false;
    int m_currentSelectedShape = -1;
};

} // namespace DesignGeometry
} // namespace kvon
