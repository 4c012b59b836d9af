#pragma once

// One zone of an intersection (a region, a widening, a lane group or a
// centre-turn lane): answers whether the mouse is over it, draws its outline
// and translucent highlight into its owner while hovered or active, creates
// its grips on its first activation and routes input to them. Its shapes
// and grips hang under the owning edit gizmo; it is never added to a tool.
//
// Main thread only.

#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneInfo.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>

#include <Oriv_ModelCore/IntersectionWarning.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Styles/LinearFeatureStyle.h>

#include <QPointer>

#include <memory>

namespace kvon {

class EditGizmoBase;
class EditTool;
class IntersectionGripGizmoBase;
class IntersectionGripGizmos;
class IntersectionHighlightGizmo;
class Label2D;

class IntersectionZoneGizmo : public Gizmo3D {
public:
    IntersectionZoneGizmo(EditTool* tool, const LocalCS* localCS, const IntersectionZoneInfo& info);
    ~IntersectionZoneGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    virtual bool IsMouseOver(const MouseEvent& event);
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    virtual void setDisplayState(int state);

    void createGrips(EditGizmoBase* owner);
    std::shared_ptr<IntersectionGripGizmoBase> selectedGrip() const { return m_selectedGrip; }
    std::shared_ptr<IntersectionGripGizmoBase> findGripOfType(int type, int regionIndex, bool incoming) const;
    std::shared_ptr<IntersectionGripGizmoBase> gripForObject(const ObjectInfo& object) const;
    void setWarning(const ModelCore::IntersectionWarning& warning);
    const ModelCore::IntersectionWarning& warning() const { return m_warning; }
    void showWarningLabel(const MouseEvent& event);
    void hideWarningLabel();
    Label2D* warningLabel() const { return m_warningLabel; }

    const IntersectionZoneInfo& zoneInfo() const { return m_zoneInfo; }
    int displayState() const { return m_displayState; }
    bool gripsCreated() const { return m_gripsCreated; }
    const IntersectionGripGizmos& grips() const { return *m_grips; }
    const IntersectionHighlightGizmo& highlight() const { return *m_highlight; }
    int outlineShape() const { return m_outlineShape; }

private:
    void updateHighlight();
    void setSelectedGrip(std::shared_ptr<IntersectionGripGizmoBase> grip);
    void setHoveredGrip(std::shared_ptr<IntersectionGripGizmoBase> grip, float x, float y);
    std::shared_ptr<IntersectionGripGizmoBase> gripUnderMouse(const MouseEvent& event, ObjectInfo* hit) const;
    EditGizmoBase* ownerGizmo() const;
    void drawOutline(const GeometryBuffer& outline);

    std::shared_ptr<IntersectionGripGizmoBase> m_selectedGrip;
    std::shared_ptr<IntersectionGripGizmoBase> m_hoveredGrip;
    EditTool* m_editTool;
    IntersectionZoneInfo m_zoneInfo;
    std::shared_ptr<IntersectionGripGizmos> m_grips;
    int m_displayState = ZoneDisplay_Normal;
    bool m_gripsCreated = false;
    int m_outlineShape = -1;
    MarkupStyle m_outlineStyle;
    std::shared_ptr<IntersectionHighlightGizmo> m_highlight;
    ModelCore::IntersectionWarning m_warning;
    QPointer<Label2D> m_warningLabel;
};

} // namespace kvon
