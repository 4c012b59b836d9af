#pragma once

// The end grips of a selected bridge or tunnel on the edit tool: a grip
// dragged along the road moves that end; the release saves both stations
// as one undo step, a refused pair snaps back with a tip and changes
// nothing; Escape during a drag puts the end back. A grip clicked stays
// selected with its station in a mini tool bar: a typed station is saved
// the same way. The grips keep their size on screen. A bridge's piers and
// abutments show as ticks across the deck, so the user sees where the
// spans fall while moving an end. Main thread only.

#include "StructureEndGrip.h"
#include "StructureGripsGizmo.h"

#include <Oriv_Data/ClassTypes.h>

#include <memory>

namespace kvon {

class EditTool;
class KvonDocument;

// The gizmo is its controller's view: the proposal it is handed decides
// and makes each move.
class StructureEndsGizmo : public StructureGripsGizmo, public IStructureStationEditorView {
public:
    StructureEndsGizmo(EditTool* tool, KvonDocument* document,
                       std::shared_ptr<StructureStationEditorController> controller, short classType);
    ~StructureEndsGizmo() override;

    // Adds the end grips of the bridge or tunnel to the tool; false when the
    // structure or its road cannot be read.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& structure, ClassType type);

    const GripGizmos& grips() const { return m_grips; }
    // The ticks' shape id; -1 when the structure has no piers or abutments.
    int ticksShape() const { return m_ticks; }

    // Typed stations are tried on the controller and judged as a pair.
    void setStartStationValidator(std::shared_ptr<IStructureParameterValidator>) override {}
    void setEndStationValidator(std::shared_ptr<IStructureParameterValidator>) override {}
    void setLengthValidator(std::shared_ptr<IStructureParameterValidator>) override {}
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) override;
    void setStructureName(const std::wstring&) override {}
    void startStationChanged(double, bool) override {}
    void endStationChanged(double, bool) override {}

private:
    bool pressed(const std::shared_ptr<CFGripGizmoBase>& grip) override;
    void released(const std::shared_ptr<CFGripGizmoBase>&) override { commitMove(); }
    void putBack() override;
    void commitMove();
    bool takeTypedStation(StructureParameterType end, double station);
    void addTicks();

    std::shared_ptr<StructureStationEditorController> m_controller;
    std::shared_ptr<IStructureProposalValidator> m_proposal;
    double m_savedStart = 0.0, m_savedEnd = 0.0;
    int m_ticks = -1;
};

} // namespace kvon
