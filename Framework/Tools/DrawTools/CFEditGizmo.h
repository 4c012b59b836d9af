#pragma once

// The zone edit gizmo of one component road: it follows the interaction
// context's active road model, owns the grips, passes the pointer and keys
// to the grip under it, and stores every finished edit as one model update
// ("Edit feature region"). Derived gizmos build the grips (buildGrips).
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/GripGizmos.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <signals.h>

#include <memory>

class QString;
#include <vector>

namespace kvon {

class CFGripGizmoBase;

namespace AppLayer {
class InteractionContext;
}

class CFEditGizmo : public CFEditGizmoBase {
public:
    CFEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked);
    ~CFEditGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool readyToDelete() const override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    // Rebuilds from the road as it is now; no commit (the change was stored
    // by whoever made it).
    void GeometryChanged() override;
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override;
    bool GetGripPt(unsigned index, Vec3d& point) const override;

    bool cancelGripEdit() override;
    std::shared_ptr<const ModelCore::IRoadModel> constRoadModel() const override;
    std::shared_ptr<ModelCore::IRoadModel> roadModel() override;

    virtual bool transitionEdited() const;
    // In the road's model coordinates.
    virtual BBox<2, double> roadBoundingBox() const;
    virtual bool refresh();
    // `box`: the model boundary (model coordinates) grips must lie in; null
    // for no limit.
    virtual void buildGrips(const BBox<2, double>* box, int flag) = 0;
    // Stores the road's pending changes; true when they were stored.
    virtual bool commitEdit(bool flag);
    // The same, as one undo step of that text.
    bool commitEditAs(const QString& undoText);
    virtual BBox<2, double> editedRegion() const;
    virtual void updateLabels();
    virtual void updateOutlineScale();
    virtual void setTransitionEdited(bool edited);
    virtual void clearSelectedZone();
    virtual void clearHoveredZone();

    const ObjectInfo& featureInfo() const { return m_featureInfo; }
    const ClassFeatureID& roadId() const { return m_roadId; }
    const std::shared_ptr<CFGripGizmoBase>& activeGrip() const { return m_activeGrip; }
    GripGizmos& grips() { return m_grips; }
    const GripGizmos& grips() const { return m_grips; }
    const MouseEvent& lastMouseDown() const { return m_lastMouseDown; }

protected:
    AppLayer::InteractionContext* context() const;
    void dropActiveGrip();
    void rebuild();
    // The Delete key: the lane-zone gizmo deletes its selected zone first.
    virtual bool onDeleteKey();

private:
    ObjectInfo m_featureInfo;
    ClassFeatureID m_roadId;
    MouseEvent m_lastMouseDown;
    std::shared_ptr<CFGripGizmoBase> m_activeGrip;
    GripGizmos m_grips;
    std::weak_ptr<ModelCore::IRoadModel> m_roadModelRef;
    signals::connections m_connections;
};

} // namespace kvon
