#pragma once

// Edits one intersection in place: loads its model from the model cache,
// draws its outline, divides it into seven zones per region, highlights the
// zone under the mouse, activates the zone the user picks (its grips then
// take the input), and keeps the application's selection context
// ("/intersection/...") in step with the active zone, following changes
// made elsewhere. Each grip gesture is committed by the grip as one undo
// step; the edit tool then rebuilds its gizmos from the changed model.
//
// Main thread only.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneInfo.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Styles/LinearFeatureStyle.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class EditTool;
class IntersectionGripGizmoBase;
class IntersectionZoneGizmo;

namespace ModelCore {
class IIntersectionModel;
}

class IntersectionEditGizmo : public QObject, public EditGizmoBase {
    Q_OBJECT

public:
    IntersectionEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& oid);
    ~IntersectionEditGizmo() override;

    bool valid() const;
    std::shared_ptr<ModelCore::IIntersectionModel> intersectionModel() const { return m_model; }
    ObjectInfo GetOid() const { return m_oid; }
    float prevScale() const { return m_previousScale; }
    float ComputeScreenScale();
    void ClearBoundaryPreview();
    std::shared_ptr<IntersectionGripGizmoBase> activeGrip() const;
    std::shared_ptr<IntersectionGripGizmoBase> findGrip(int type, int regionIndex, bool incoming) const;
    double GetMaxRadius(int regionIndex) const;
    void ShowRadiusPreview(int regionIndex, double radius);
    void HideRadiusPreview(int regionIndex);
    bool SupportFreeFlow() const;
    void ReevaluateWarnings();
    void ResetSelectionContext() const;

    const std::vector<std::shared_ptr<IntersectionZoneGizmo>>& zoneGizmos() const { return m_zoneGizmos; }
    std::shared_ptr<IntersectionZoneGizmo> activeZone() const { return m_activeZone; }
    std::shared_ptr<IntersectionZoneGizmo> highlightZone() const { return m_highlightZone; }
    int boundaryShape() const { return m_boundaryShape; }
    bool regionsValid() const { return m_regionsValid; }
    // Shown while the intersection cannot be edited.
    Label2D* warningLabel() const { return m_warningLabel; }

    // A model polygon in the tool's local edit coordinates (null stays null).
    std::shared_ptr<GeometryBuffer> toLocal(const std::shared_ptr<GeometryBuffer>& model) const;
    // The outline style of the intersection and its zones.
    static MarkupStyle JunctionOutlineStyle();

    // Gizmo3D
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    // EditGizmoBase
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
    void ReInitNodes(bool reload);
    void UpdateZoneGizmos();
    void ClearZoneGizmos();
    std::shared_ptr<IntersectionZoneGizmo> FindZoneGizmoUnderMouse(const MouseEvent& event) const;
    void SetActiveZone(std::shared_ptr<IntersectionZoneGizmo> zone, bool updateContext);
    void SetHighlightZone(const std::shared_ptr<IntersectionZoneGizmo>& zone);
    std::shared_ptr<IntersectionGripGizmoBase> GetGrip(const ObjectInfo& object) const;
    bool EndFeatureUpdate();
    void UpdateWarningMessages();
    void ClearWarningMessages();
    void createWarningLabel();
    void updateWarningLabelPosition();
    void UpdateSelectionContextFromZoneInfo(const IntersectionZoneInfo& info) const;
    void drawBoundary(float width);

    EditTool* m_editTool;
    ObjectInfo m_oid;
    std::shared_ptr<ModelCore::IIntersectionModel> m_model;
    bool m_regionsValid = false;
    std::vector<std::shared_ptr<IntersectionZoneGizmo>> m_zoneGizmos;
    std::shared_ptr<IntersectionZoneGizmo> m_activeZone;
    std::shared_ptr<IntersectionZoneGizmo> m_highlightZone;
    float m_previousScale = 0.0f;
    bool m_updatingContext = false;
    int m_boundaryShape = -1;
    MarkupStyle m_boundaryStyle;
    QPointer<Label2D> m_warningLabel;
};

} // namespace kvon
