#pragma once

// The grips of a selected girder's, deck's or tunnel segment's movable
// slices: each stands on the bridge's alignment (the tunnel's road) at its
// slice, and a drag along the structure moves that slice. The release hands the new place to the part's slice editor,
// which checks it (on the part, at most one other slice within 0.1 m) and
// writes the list back: one undo step "Edit slices". A refused place snaps
// back with the rule's tip and writes nothing; Escape during a drag puts
// the grip back. A grip clicked stays selected with its place in a mini
// tool bar (from the part's start or end, or from a neighbouring slice); a
// typed one (Return) is saved the same way.
// Fixed slices have no grip. Main thread only.

#include "StructureGripsGizmo.h"

#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <Oriv_Platform/Math/Vec.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <vector>

namespace kvon {

class EditTool;
class IStructureSliceViewOffset;
class KvonDocument;
class SliceOffsetGrip;
class StructureSliceCompEditorController;

// The gizmo is its slice editor's view. While a slice's grip is held, the
// slice's section stands across the part as a panel that follows it.
class SliceGripsGizmo : public StructureGripsGizmo, public IStructureSlicesCompEditorView {
public:
    SliceGripsGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part,
                    std::unique_ptr<StructureSliceCompEditorController> editor);
    ~SliceGripsGizmo() override;

    // Adds the grips of a girder's, deck's or tunnel segment's slices (a part
    // of class type `type`); false for another part or one without movable slices.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type);

    // The held slice's panel; -1 when none is shown.
    int panelShape() const { return m_panel; }

    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) override;
    void setSliceParameterValidator(std::shared_ptr<IStructureParameterValidator>) override {}
    void setStructureName(const std::wstring&) override {}
    void setComponentName(const std::wstring&) override {}
    void setSlices(const SliceOffsets&, const SliceOffsetBases&) override {}
    void sliceChanged(const std::shared_ptr<IStructureSliceViewOffset>&) override {}
    void setDeckThickness(double) override {}
    void setStartSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setEndSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setLength(double) override {}
    void setEndLateralOffset(double) override {}
    void setStartLateralOffset(double) override {}

private:
    struct SliceGrip {
        std::shared_ptr<SliceOffsetGrip> grip;
        std::shared_ptr<IStructureSliceViewOffset> slice;
    };

    bool pressed(const std::shared_ptr<CFGripGizmoBase>& grip) override;
    void released(const std::shared_ptr<CFGripGizmoBase>& grip) override;
    void dragged() override { movePanel(); }
    void dragEnded() override { hidePanel(); }
    void putBack() override;

    void showPanel(const SliceGrip& held);
    void movePanel();
    void hidePanel();

    SliceGrip* find(const std::shared_ptr<CFGripGizmoBase>& grip);
    // True when the slice's new place was saved.
    bool commitMove(SliceGrip& moved);

    ClassFeatureID m_part;
    std::unique_ptr<StructureSliceCompEditorController> m_editor;
    std::vector<SliceGrip> m_sliceGrips;
    // The slice last pressed or typed into.
    SliceGrip* m_active = nullptr;
    double m_savedOffset = 0.0;
    std::shared_ptr<IStructureProposalValidator> m_proposal;
    int m_panel = -1;
    // The held grip's local point the panel was built at.
    Vec3d m_panelFrom;
};

} // namespace kvon
