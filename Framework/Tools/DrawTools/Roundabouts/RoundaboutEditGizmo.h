#pragma once

// Edits one roundabout in place: loads its model from the model cache,
// draws the outline of the whole roundabout, divides it into the roundel
// zone and one zone per arm, highlights the zone under the mouse, activates
// the zone the user picks (its grips then take the input), shows a warning
// when the model reports unsound geometry, and keeps the selection context
// ("/intersection/roundabout/...") in step with the active zone. Each grip
// gesture is committed by the grip as one undo step "Update roundabout.".
//
// Main thread only.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutZoneInfo.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Styles/LinearFeatureStyle.h>

#include <QObject>
#include <Oriv_Flarex/Label2D.h>

#include <QPointer>

#include <memory>
#include <vector>

namespace kvon {

class EditTool;

class RoundaboutGripGizmoBase;
class RoundaboutZoneGizmo;

namespace ModelCore {
class IRoundaboutModel;
}

class RoundaboutEditGizmo : public QObject, public EditGizmoBase {
    Q_OBJECT

public:
    RoundaboutEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& oid);
    ~RoundaboutEditGizmo() override;

    bool valid() const;
    std::shared_ptr<ModelCore::IRoundaboutModel> roundaboutModel() const { return m_model; }
    ObjectInfo GetOid() const { return m_oid; }
    float prevScale() const { return m_previousScale; }
    float ComputeScreenScale();
    void ClearBoundaryPreview();
    // Hides the outline while a grip drags, shows it again on release.
    void setBoundaryVisible(bool visible);

    const std::vector<std::shared_ptr<RoundaboutZoneGizmo>>& zoneGizmos() const { return m_zoneGizmos; }
    std::shared_ptr<RoundaboutZoneGizmo> activeZone() const { return m_activeZone; }
    std::shared_ptr<RoundaboutZoneGizmo> highlightZone() const { return m_highlightZone; }
    std::shared_ptr<RoundaboutGripGizmoBase> activeGrip() const;
    int boundaryShape() const { return m_boundaryShape; }
    const std::shared_ptr<GeometryBuffer>& boundaryLines() const { return m_boundaryLines; }
    const std::shared_ptr<GeometryBuffer>& boundaryPolygon() const { return m_boundaryPolygon; }
    Label2D* warningLabel() const { return m_warningLabel; }

    Vec3d modelToLocal(const Vec3d& model) const;
    Vec3d localToModel(const Vec3d& local) const;
    // Appends the first contour of a buffer as a new contour (nothing for an empty one).
    static void appendContour(GeometryBuffer& target, const std::shared_ptr<GeometryBuffer>& source);
    // The view mode: false while the camera looks at the roundabout from the side.
    bool isPlanViewDirection() const;

    // Gizmo3D
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    // EditGizmoBase
    bool readyToDelete() const override;
    DrawToolBase* tool() const override;
    bool SplitFeature(float x, float y, bool checkOnly) override;
    bool AddVertex(float x, float y, bool checkOnly) override;
    bool AppendVertex(float x, float y, bool checkOnly) override;
    bool RemoveVertex(float x, float y, bool checkOnly) override;
    void GeometryChanged() override;
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override;
    bool GetGripPt(unsigned index, Vec3d& point) const override;
    std::shared_ptr<GripGizmo> GetGripNode(const ObjectInfo& pick) override;

public Q_SLOTS:
    void OnUndoCompleted();
    void OnSelectionContextChanged();

private:
    void ReInitNodes();
    void GetRoundaboutGeometry();
    bool readGeometryForRoundabout(GeometryBuffer& lines, GeometryBuffer& polygon) const;
    void clearZoneGizmos();
    void updateGeometryZoneGizmos();
    void updateZoneGizmos();
    std::shared_ptr<RoundaboutZoneGizmo> FindZoneGizmoUnderMouse(const MouseEvent& event) const;
    void SetActiveZone(std::shared_ptr<RoundaboutZoneGizmo> zone, bool publish);
    void SetHighlightZone(const std::shared_ptr<RoundaboutZoneGizmo>& zone);
    void UpdateSelectionContextFromZoneInfo(const RoundaboutZoneInfo& info);
    bool StartFeatureUpdate();
    bool EndFeatureUpdate();
    void createWarningLabel();
    void updateWarningLabel();
    Vec3d local2ScreenPoint(const Vec3d& local) const;
    void drawBoundary(float width);

    EditTool* m_editTool;
    ObjectInfo m_oid;
    std::shared_ptr<ModelCore::IRoundaboutModel> m_model;
    std::vector<std::shared_ptr<RoundaboutZoneGizmo>> m_zoneGizmos;
    std::shared_ptr<RoundaboutZoneGizmo> m_activeZone;
    std::shared_ptr<RoundaboutZoneGizmo> m_highlightZone;
    float m_previousScale = 0.0f;
    int m_boundaryShape = -1;
    MarkupStyle m_boundaryStyle;
    std::shared_ptr<GeometryBuffer> m_boundaryLines;
    std::shared_ptr<GeometryBuffer> m_boundaryPolygon;
    QPointer<Label2D> m_warningLabel;
    bool m_publishing = false;
};

} // namespace kvon
