#pragma once

// The default edit gizmo of the edit tool: the feature's geometry (its
// markup's, when it was drawn from one) in the local edit frame, a vertex
// handle on every vertex (not on the closing copy of a ring; pipelines get
// slope handles) and a polyline along it. A drag of a handle moves the
// vertex; a click with Alt on the feature adds a vertex there, with Shift
// on a handle removes it, with Control splits the feature. Every finished
// change is written back through the edit tool (EditTool::UpdateMarkup),
// whose commit rebuilds the gizmos and so replaces this one. Escape during
// a drag reloads the geometry from the model: nothing is written.
// While a vertex is dragged and the tool shows labels, the lengths of the
// segments and the turn at the vertex are labelled through the property UI.
//
// Main thread only.

#include <Framework/Tools/DrawTools/EditGizmoGeometryBufferBase.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
class GeometryBufferFeaturePropertyProvider;
} // namespace DesignGeometry

class Database;
class EditTool;
class GeometryBuffer;
class LocalCS;
class LocalCSTransforms;
class PolylineGizmo;
struct Shape;
class VertexHandleGizmo;

class FeatureEditGizmo : public EditGizmoGeometryBufferBase {
public:
    // Lets a derived gizmo replace the initialisation; the default builds
    // only the handles and the polyline (no markup is loaded).
    struct Initializer {
        virtual ~Initializer() = default;
        virtual void run(FeatureEditGizmo* gizmo);
    };

    // Loads the feature's markup through the tool (InitializeMarkup).
    FeatureEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& object);
    ~FeatureEditGizmo() override;

    DrawToolBase* tool() const override;
    const ObjectInfo* GetObjectInfo() const { return &m_objectInfo; }

    // False when the feature has no geometry (the gizmo then shows nothing).
    virtual bool Initialize();

    // The vertex operations are the buffer gizmo's; a change ends here.
    void GeometryChanged() override;
    // Flattens a 3-D road onto the terrain; false when the tool does not
    // allow it or the geometry is 2-D.
    bool Drape(float x, float y, bool checkOnly);

    // Converts the edited road (drawn with a road style) into a component
    // road and commits it as "Convert Road"; with `queryOnly`, whether it
    // can be. A failed conversion tells the user (not a cancelled one).
    bool ConvertToComponentRoad(float x, float y, bool queryOnly);
    // Converts roads of the base road class that belong to no design road,
    // in order, under a progress window; nothing is committed. `converted`
    // maps each converted road to its component road, `changed` collects
    // the classes written, `region` the new roads' extent in `frame`.
    static void ConvertToComponentRoads(Database* db, const LocalCSTransforms* frame, bool notify,
                                        const std::vector<ClassFeatureID>& ids,
                                        std::map<ClassFeatureID, ClassFeatureID>& converted,
                                        std::set<short>& changed, BBox<2, double>& region, bool& cancelled);


    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    void Show() override;
    void Hide() override;

    const std::shared_ptr<GeometryBuffer>& geometry() const { return m_editGeometry; }
    // Puts every handle on its vertex at the current screen scale.
    void UpdateVertexGizmos(float x, float y, double time) override;
    const std::shared_ptr<VertexHandleGizmo>& activeHandle() const { return m_activeHandle; }
    const PolylineGizmo* polylineGizmo() const { return m_polyline.get(); }
    // The labels of the geometry; null until initialised.
    DesignGeometry::FeaturePropertyUiHandlerMgr* propertyUiManager() const { return m_propertyUiManager.get(); }
    // How many meshes draw and pick the handles (one per group of handles).
    size_t handleMeshCount() const { return m_handleMeshes.size(); }
    // Handles set up so far (made or kept from the gizmo this one
    // replaced), and how many of them were made new.
    uint64_t handlesSetUp() const { return m_handlesMade; }
    uint64_t handlesCreated() const { return m_handlesCreated; }

protected:
    FeatureEditGizmo(
        std::shared_ptr<Initializer> initializer, EditTool* tool, const LocalCS* localCS, const ObjectInfo& object);

    void InitializeNodes();
    // The property UI over the working geometry, with the tool's section
    // switches (getConfigFilename); replaces the previous one.
    void InitializeFeaturePropUiMgr();
    // Labels the elements around point `vertex` of `geometry` (the segments
    // that meet there and the corner), when the tool shows labels.
    virtual void UpdateLabel(GeometryBuffer* geometry, int vertex);
    void ClearPolylineGizmo();
    virtual void UpdatePolylineGizmo();
    virtual void StartFeatureUpdate(bool needs3d);
    virtual void EndFeatureUpdate();
    // The handle whose shape is under the pixel.
    std::shared_ptr<VertexHandleGizmo> handleAt(float x, float y) const;
    std::wstring getConfigFilename() const;

private:
    // A group of handles drawn and picked as one mesh of boxes and one of
    // cones; made again only when a handle of the group moved or resized.
    struct HandleMesh {
        int boxes = -1;
        int cones = -1;
        bool conesShown = false;
        std::vector<std::pair<size_t, Mat4f>> drawn; // handle, placement
    };
    void updateHandleMeshes();
    // The done gizmo of the same feature in the tool's list, and what this
    // one takes of it.
    FeatureEditGizmo* replacedGizmo() const;
    std::vector<std::shared_ptr<VertexHandleGizmo>> takeReplacedHandles();
    std::unique_ptr<PolylineGizmo> takeReplacedOutline();
    // The feature is seen large enough for its handles.
    bool handlesHaveRoom() const;
    void showPolyline();
    // The outline's screen scale is no longer the one it was drawn at.
    bool outlineScaleChanged() const;
    void releaseActiveHandle();
    // A 2-D geometry as it is drawn: on the terrain under its handles.
    std::shared_ptr<GeometryBuffer> drapedGeometry() const;
    // The roof of a building drawn from a 2-D footprint, as the view draws
    // it, in the tool's local frame; false for other features or when the
    // ground under a roof over the footprint cannot be found.
    bool roofElevation(double& z) const;

    EditTool* m_tool;
    ObjectInfo m_objectInfo;
    std::shared_ptr<VertexHandleGizmo> m_activeHandle;
    std::unique_ptr<PolylineGizmo> m_polyline;
    std::shared_ptr<DesignGeometry::GeometryBufferFeaturePropertyProvider> m_labelProvider;
    std::unique_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_propertyUiManager;
    MouseEvent m_pressEvent;
    std::vector<HandleMesh> m_handleMeshes;
    std::shared_ptr<Shape> m_boxShape;
    std::shared_ptr<Shape> m_coneShape;
    bool m_roomy = true;
    uint64_t m_handlesMade = 0;
    uint64_t m_handlesCreated = 0;
};

} // namespace kvon
