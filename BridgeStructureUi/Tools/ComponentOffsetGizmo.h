#pragma once

// The grip of a selected pier or foundation: it stands on the bridge's
// alignment at the part's place, and a drag along the bridge previews the
// new offset. The release hands the offset to the part's editor
// (BridgeCompEditorController), which checks it (a pier against the
// abutments and the other piers, a foundation to stay under the bridge)
// and lays the bridge out again around it: one undo step "Edit pier" or
// "Edit foundation". While dragged, the part's outline stands at the new
// place, green where the rule takes it and red where it refuses it. A refused offset snaps back with the rule's reason as
// a tip and writes nothing; Escape during a drag puts the grip back. A grip
// clicked stays selected with the offset in a mini tool bar: an offset
// typed there (Return) is saved the same way. Main thread only.

#include "ComponentEditorViewState.h"
#include "StructureGripsGizmo.h"

#include <BridgeStructure/editors/StructureLine.h>
#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace kvon {

class BridgeCompEditorController;
class EditTool;
class KvonDocument;
class MiniToolBarEdit;

namespace ModelCore {
class IBridgeModel;
class IFeature;
}

class ComponentOffsetGrip : public CFGripGizmoBase {
public:
    // `offset` counts from `base` along the structure, a bridge or a tunnel
    // (a foundation's from its pier's offset; 0 for a pier).
    ComponentOffsetGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<ModelCore::IFeature> structure,
                        double base, double offset);

    bool GetPoint(Vec3d& point) const override;
    bool SetPoint(const Vec3d& point) override;
    bool OnMouseButtonDown(const MouseEvent& event) override;
    // The grip takes the place along the structure that shows nearest the
    // pointer, so it moves the way the mouse moves from any side.
    bool OnMousePosition(const MouseEvent& event) override;

    double offset() const { return m_offset; }
    void setOffset(double offset) { m_offset = offset; }
    // What a typed offset is handed to; its answer: taken.
    void setTypedOffsetHandler(std::function<bool(double)> handler) { m_typed = std::move(handler); }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    StructureLine m_line;
    Vec2d m_pressAt;
    double m_base;
    double m_offset;
    QPointer<MiniToolBarEdit> m_offsetEdit;
    std::function<bool(double)> m_typed;
};

// The gizmo is its editor's view: the outline shows whether the validator
// it was handed takes the dragged offset.
class ComponentOffsetGizmo : public StructureGripsGizmo, public ComponentEditorViewState {
public:
    ComponentOffsetGizmo(EditTool* tool, KvonDocument* document, std::unique_ptr<BridgeCompEditorController> editor,
                         std::shared_ptr<ModelCore::IBridgeModel> bridge, bool isPier, const ClassFeatureID& part);
    ~ComponentOffsetGizmo() override;

    // Adds the grip of the pier or foundation (a part of class type `type`)
    // to the tool; false for another part or one whose bridge cannot be read.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type);

    // The outline's shapes while dragged (taken, refused); -1 when none.
    int outlineShape(bool taken) const { return taken ? m_outlineTaken : m_outlineRefused; }

private:
    bool pressed(const std::shared_ptr<CFGripGizmoBase>& grip) override;
    void dragged() override { moveOutline(); }
    void dragEnded() override { hideOutline(); }
    void released(const std::shared_ptr<CFGripGizmoBase>&) override { commitMove(); }
    void putBack() override;

    void showOutline();
    void moveOutline();
    void hideOutline();
    // True when the offset was saved.
    bool commitMove();

    std::unique_ptr<BridgeCompEditorController> m_editor;
    bool m_isPier;
    std::shared_ptr<ComponentOffsetGrip> m_grip;
    double m_savedOffset = 0.0;
    ClassFeatureID m_part;
    std::shared_ptr<ModelCore::IBridgeModel> m_bridge;
    int m_outlineTaken = -1, m_outlineRefused = -1;
    // The bridge's local point the outline was built at.
    Vec3d m_outlineFrom;
};

} // namespace kvon
