#pragma once

// The 3-D gizmo into which a component-road controller draws its preview
// shapes (hover seams, ranges, arrows), each under a key: setting a key
// again replaces its shape, so a key never holds two. The gizmo keeps world
// scale whatever the camera distance.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
class NavToolBase;
class SceneGraph;
struct MarkupStyle;

class ComponentRoadPreviewGraphicsGizmo : public Gizmo3D {
public:
    explicit ComponentRoadPreviewGraphicsGizmo(NavToolBase* tool);
    ~ComponentRoadPreviewGraphicsGizmo() override;

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    void setArrow(const std::wstring& key, const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                  float headLength, float headWidth, float thickness, const Color& color, double offset);
    // `size`: diameter, length; centred on `centre` along `direction`.
    void setCylinder(const std::wstring& key, const Vec3f& centre, const Vec3f& direction, const Vec2f& size,
                     const Color& color, double offset);
    void setTriangles(const std::wstring& key, const std::vector<Vec3f>& points, const Color& color, double offset);
    void setPolygonMarkup(const std::wstring& key, const GeometryBuffer& geometry, const Color& color, double offset,
                          double screenScale);
    // Keys that hold no shape are ignored.
    void hideShape(const std::wstring& key);
    void showShape(const std::wstring& key);
    void removeShape(const std::wstring& key);

    // The shape id under the key; -1 for none.
    int shapeOf(const std::wstring& key) const;
    size_t shapeCount() const { return m_shapes.size(); }
    // The style the polygon markup is drawn in.
    static MarkupStyle previewMarkupStyle(const Color& color);

private:
    void replaceShape(const std::wstring& key, std::shared_ptr<SceneGraph> graph);

    NavToolBase* m_tool;
    std::map<std::wstring, int> m_shapes;
};

} // namespace kvon
