#pragma once

// A gizmo placed in the 3-D scene of a canvas: its position is in a local
// coordinate system (single precision is enough there), which turns it into
// world coordinates. Neither the canvas nor the local system is owned.
//
// Its shapes (scene graphs of simple shapes) are drawn by the canvas's
// gizmo layer over the scene and picked there: each shape lands at
//   local = gizmo matrix * shape matrix * graph transform * node matrix * p
// where the gizmo matrix is translation(position + (0, 0, OffsetZ)) *
// rotation about z, y, x * scaling(Size); a size of 0 on an axis leaves that
// axis unscaled. A shown gizmo's visible shapes are in the layer; Hide takes
// them out. Changes reach the layer at once; OnGeomChanged rebuilds all.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEvent;

namespace kvon {

class GizmoLayer;
class ICanvas;
class Dom;
class LocalCS;
class MeshBVH;
struct Ray;
class SceneGraph;

class Gizmo3D : public Gizmo {
public:
    Gizmo3D(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position, bool flag = true, int renderMode = 0);
    ~Gizmo3D() override;

    // Input; true: handled. The base handles nothing.
    virtual bool OnMouseButtonDown(const MouseEvent& event);
    virtual bool OnMouseButtonDoubleClick(const MouseEvent& event);
    virtual bool OnMousePosition(const MouseEvent& event);
    virtual bool OnMouseButtonUp(const MouseEvent& event);
    virtual bool OnMouseWheel(const MouseEvent& event, int delta);
    virtual bool OnKeyDown(int key);
    virtual bool OnKeyUp(int key);
    virtual bool OnNativeEvent(QEvent* event);
    virtual bool OnToolTipRequested(const MouseEvent& event);
    // A key the gizmo acts on (Qt key code); the base takes none.
    virtual bool KeyTest(int key);

    virtual bool Is3D() const { return true; }
    virtual bool readyToDelete() const { return IsDone(); }
    // The pointer was over one of its shapes at the last hover hit test.
    virtual bool IsMouseOver() const { return m_mouseOver; }

    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return m_shown; }

    void SetSize(float x, float y, float z) override;
    void SetPosition(const Vec3f& position) override;
    virtual float RotateZ() const { return m_rotate.z; }
    virtual void SetRotateZ(float radians);
    virtual float RotateX() const { return m_rotate.x; }
    virtual void SetRotateX(float radians);
    virtual float RotateY() const { return m_rotate.y; }
    virtual void SetRotateY(float radians);
    virtual float OffsetZ() const { return m_offsetZ; }
    virtual void SetOffsetZ(float offset);
    virtual void SetSelected(bool selected);
    virtual bool IsSelected() const { return m_selected; }
    // Drawn over the shapes while the gizmo is selected, and over each shape
    // set selected; colour 0 (the default) draws them as they are.
    void setSelectionColor(const Color& color);
    const Color& selectionColor() const { return m_selectionColor; }
    // Drawn over the shapes while the pointer is over them (the hover hit
    // test) and the gizmo is not selected; colour 0 (the default): none.
    void setHighlighting(const Color& color);
    const Color& highlighting() const { return m_highlightColor; }
    virtual int getRenderMode() const { return m_renderMode; }
    // The shapes' geometry or placement changed: rebuilds what is drawn.
    virtual void OnGeomChanged();

    // Shapes. addShape answers the new shape's id (-1 for a null graph);
    // type 0 or 1 is kept for the caller.
    virtual int addShape(std::shared_ptr<SceneGraph> graph, int type, const std::string& name);
    // Replaces the graph of a shape, keeping its id, matrix and visibility.
    bool setShape(int id, std::shared_ptr<SceneGraph> graph);
    bool setShapeMatrix(int id, const Mat4f& matrix);
    Mat4f shapeMatrix(int id) const;
    bool setShapeVisible(int id, bool visible);
    bool shapeVisible(int id) const;
    // A shape that is only drawn: picks, the gizmo's own and the view's,
    // see through it to what lies behind. Shapes are picked unless told.
    bool setShapePicked(int id, bool picked);
    bool shapePicked(int id) const;
    virtual bool setShapeSelected(int id, bool selected);
    bool shapeSelected(int id) const;
    // Also forgets a child gizmo by its shape id.
    bool removeShape(int id);
    void clearShapes();
    // Ids in the order added.
    std::vector<int> getShapes() const;
    bool shapeValid(int id) const;
    std::shared_ptr<SceneGraph> shapeGraph(int id) const;
    // The shape's centre (its box's centre, in the gizmo's local system).
    Vec3f shapeHotSpot(int id) const;
    // The pick that names the shape: class GizmoClassID, the gizmo's
    // selection id, the shape id as the part.
    ObjectInfo shapeSelectionID(int id) const;

    // Another gizmo drawn and picked as part of this one (not owned): it is
    // shown and hidden with this gizmo, and hitTest names it when it is the
    // nearest. Answers the child's shape id, -1 for null. clearShapes forgets
    // the children; a child must outlive its place here.
    int addChildGizmoShape(Gizmo3D* child);
    // -1 when the gizmo is not a child of this one.
    int getChildGizmoShape(const Gizmo3D* child) const;

    // Drawn in the scene's depth, so that features in front hide it, rather
    // than over everything (the default); children added later follow.
    void setDrawnInSceneDepth(bool inSceneDepth);
    bool drawnInSceneDepth() const { return m_inSceneDepth; }

    // Edit preview of features (the canvas's beginEdit in this gizmo's local
    // system): `box`, when given, is extended by what is drawn of them. The
    // edit shape matrix (identity at the start) is the transform the preview
    // shows: from its first setting, a see-through copy of what is drawn of
    // the features moves with it (a beginEdit that only measures draws no
    // copy). endEdit ends it; the destructor ends a running one.
    bool beginEdit(const std::vector<ObjectInfo>& features, BBox<3, float>* box = nullptr);
    void setEditShapeMatrix(const Mat4f& matrix);
    const Mat4f& editShapeMatrix() const { return m_editMatrix; }
    bool isEditing() const { return m_editing; }
    void endEdit();

    // Automation: `callback` builds the element of one part from its local
    // position, name, type and object (may be null). The base answers the
    // element of the gizmo itself at its position, typed `name`.
    using GDCallback = std::function<Dom(const Vec3f& local, const std::string& name, const std::string& type,
                                         const ObjectInfo* object)>;
    virtual Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const;
    // The call-back with `gizmo`'s position added to every point.
    static GDCallback MakeGDCallback(const Gizmo3D* gizmo, GDCallback callback);

    // The gizmo's own id among the gizmos of the process (from 1).
    int64_t SelectionID() const { return m_selectionID; }
    // How many meshes it has handed to the gizmo layer so far (a shape
    // made or placed again counts each time): the work a change costs.
    uint64_t publishedMeshes() const { return m_publishedMeshes; }
    // The nearest visible shape under the screen point; filter -1 on a
    // press, 2 on hover (which also sets IsMouseOver). False: none.
    virtual bool hitTest(const Vec2f& screen, int filter, ObjectInfo& object);
    // A local point's pixel and depth (below 0: behind the camera).
    virtual Vec3d local2Screen(const Vec3f& local) const;
    // Moves the local point onto the canvas's terrain; true when found.
    virtual bool findElevationLocal(Vec3f& local) const;

    ICanvas* canvas() const { return m_canvas; }
    // May be null: positions are then world coordinates.
    const LocalCS* localCS() const { return m_localCS; }
    // The camera of the canvas; the default view point when the canvas has none.
    ViewPoint viewPoint() const;
    void setAutoHighlightEnabled(bool enabled) { m_autoHighlight = enabled; }
    bool autoHighlightEnabled() const { return m_autoHighlight; }

    Vec3d localToWorld(const Vec3d& local) const;
    Vec3d worldToLocal(const Vec3d& world) const;

    // While the gizmo is dragged the scene under the gizmo layer stays as it
    // is: the view then draws only the layer's shapes over an image of the
    // scene it keeps (GizmoLayer::holdScene). Ends with the gizmo.
    void holdSceneWhileDragged(bool dragged);
    bool holdsScene() const { return m_sceneHold != nullptr; }

protected:
    // The gizmo matrix described above.
    Mat4d gizmoMatrix() const;

private:
    struct ShapeEntry {
        std::shared_ptr<SceneGraph> graph;
        int type = 0;
        std::string name;
        Mat4f matrix;
        bool visible = true;
        bool selected = false;
        bool picked = true;
        std::shared_ptr<const MeshBVH> tree; // world triangles; null when empty
    };

    void rebuild(int id, ShapeEntry& entry);
    void publish(int id, const ShapeEntry& entry) const;
    // Sets a shape's visible or picked flag, republishing it on a change.
    bool setShapeFlag(int id, bool ShapeEntry::*flag, bool value);
    void rebuildAll();
    // Hands the gizmo's selection or hover colour to the layer; `shapes`:
    // the selected shapes' colours too.
    void publishColors(bool shapes) const;
    void dropFromLayer() const;
    // The nearest visible shape of this gizmo and its children along the ray
    // closer than `best`.
    bool nearestHit(const Ray& ray, double& best, ObjectInfo& object) const;

    ICanvas* m_canvas;
    // Taken at construction: the destructor must not ask a canvas that may
    // be gone already.
    std::weak_ptr<GizmoLayer> m_layer;
    std::shared_ptr<void> m_sceneHold;
    const LocalCS* m_localCS;
    int64_t m_selectionID;
    int m_renderMode;
    bool m_shown = true;
    bool m_inSceneDepth = false;
    mutable bool m_inLayer = false; // some shape was published since the last removal
    mutable uint64_t m_publishedMeshes = 0;
    bool m_selected = false;
    bool m_mouseOver = false;
    bool m_autoHighlight = true;
    Color m_selectionColor;
    Color m_highlightColor;
    Vec3f m_rotate;
    float m_offsetZ = 0.0f;
    int m_nextShape = 0;
    std::map<int, ShapeEntry> m_shapes;
    std::map<int, Gizmo3D*> m_children;
    bool m_editing = false;
    Mat4f m_editMatrix;
    std::vector<ObjectInfo> m_editFeatures;
    int m_editShape = -1; // the copy of the edited features; -1: none yet
};

} // namespace kvon
