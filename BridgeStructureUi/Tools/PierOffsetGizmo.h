#pragma once

// The grip of a selected pier: it stands on the bridge's alignment at the
// pier's offset, and a drag along the bridge previews the new offset. The
// release hands the offset to the pier's view model, which checks it
// against the abutments and the other piers and lays the bridge out again
// around it: one undo step "Edit pier". A refused offset snaps back with
// the rule's reason as a tip and writes nothing; Escape during a drag puts
// the grip back. A grip clicked stays selected with the offset in a mini
// tool bar: an offset typed there (Return) is saved the same way. Main
// thread only.

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/GripGizmos.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace kvon {

class EditTool;
class KvonDocument;
class MiniToolBarEdit;

namespace ModelCore {
class IBridgeModel;
}

class PierOffsetGrip : public CFGripGizmoBase {
public:
    PierOffsetGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<ModelCore::IBridgeModel> bridge,
                   double offset);

    bool GetPoint(Vec3d& point) const override;
    bool SetPoint(const Vec3d& point) override;

    double offset() const { return m_offset; }
    void setOffset(double offset) { m_offset = offset; }
    // What a typed offset is handed to; its answer: taken.
    void setTypedOffsetHandler(std::function<bool(double)> handler) { m_typed = std::move(handler); }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    std::shared_ptr<ModelCore::IBridgeModel> m_bridge;
    double m_offset;
    QPointer<MiniToolBarEdit> m_offsetEdit;
    std::function<bool(double)> m_typed;
};

class PierOffsetGizmo : public Gizmo3D {
public:
    PierOffsetGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& pier,
                    std::shared_ptr<ModelCore::IBridgeModel> bridge, double offset);
    ~PierOffsetGizmo() override;

    // Adds the grip of the pier (a part of class type `type`) to the tool;
    // false when it is no pier or it or its bridge cannot be read.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& pier, ClassType type);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

private:
    void putBack();
    // True when the offset was saved.
    bool commitMove();
    void deselect();

    EditTool* m_tool;
    QPointer<KvonDocument> m_document;
    ClassFeatureID m_pier;
    ClassFeatureID m_bridgeId;
    GripGizmos m_grips;
    std::shared_ptr<PierOffsetGrip> m_grip;
    bool m_dragging = false;
    bool m_selected = false;
    double m_savedOffset = 0.0;
};

} // namespace kvon
