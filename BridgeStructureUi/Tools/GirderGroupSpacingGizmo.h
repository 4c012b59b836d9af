#pragma once

// The spacing dimensions of a selected girder group, the view of its
// BridgeGirderGroupEditorController: one between its first two girders at
// the span's start, one at its end, each showing the group's lateral
// spacing there, and a grip on the second girder's end that a drag moves
// across the bridge (the dimension follows it as a preview; Escape puts it
// back). A spacing typed into a dimension (Return) or dragged to lays the
// span out again with its girders that far apart, centred on the deck: one
// undo step "Edit girder group", the group selected again. A refused
// spacing marks the dimension's value with the rule's reason as a tip and
// writes nothing. Main thread only.

#include "StructureGripsGizmo.h"

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>

namespace kvon {

class DrawToolBase;
class EditTool;
class KvonDocument;
class LengthDimensionGizmo;

namespace ModelCore {
class IRoadModel;
}

// A grip `spacing` across the bridge from the first girder's end `from`
// (model coordinates, `across` the unit plan direction to the second
// girder); a drag sets the spacing to the pointer's distance across, never
// below 0.
class GirderSpacingGrip : public CFGripGizmoBase {
public:
    GirderSpacingGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<ModelCore::IRoadModel> road,
                      const Vec3d& from, const Vec3d& across, double spacing);

    bool GetPoint(Vec3d& point) const override;
    bool SetPoint(const Vec3d& point) override;

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing) { m_spacing = spacing; }
    // The second girder's end at the grip's spacing (model coordinates).
    Vec3d at() const { return m_from + m_across * m_spacing; }
    const Vec3d& from() const { return m_from; }

protected:
    bool SetupToolBar() override { return false; }

private:
    Vec3d m_from, m_across;
    double m_spacing;
};

// Its grips are dragged on their own terms: across the bridge at the
// girders' level, never selected.
class GirderGroupSpacingGizmo : public StructureGripsGizmo {
public:
    GirderGroupSpacingGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& group);
    ~GirderGroupSpacingGizmo() override;

    // Adds the dimensions of a girder group (a part of class type `type`)
    // of two girders or more; false for another part.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;

    // Saves a spacing at the group's start (0) or end (1) as one step;
    // false, the rule's reason as a tip, when it was refused or not saved.
    static bool saveSpacing(KvonDocument* document, const ClassFeatureID& group, int end, double spacing);

private:
    struct Told;

    // The dimension `end` between the first girder and the grip.
    void showSpacing(int end);
    void putBack() override;

    ClassFeatureID m_group;
    std::shared_ptr<GirderSpacingGrip> m_spacingGrips[2];
    std::shared_ptr<LengthDimensionGizmo> m_dimensions[2];
    int m_dragging = -1;
    double m_savedSpacing = 0.0;
    float m_pressX = 0.0f, m_pressY = 0.0f;
};

} // namespace kvon
