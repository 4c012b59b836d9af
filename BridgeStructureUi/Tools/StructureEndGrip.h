#pragma once

// The grip at the start or end of a bridge or tunnel: it stands on the
// road's centreline at that end's station, and a point it is dragged to
// becomes the station under it (a preview: the owner saves it).
// Main thread only.

#include <BridgeStructure/editors/StructureStationEditorController.h>
#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>

#include <memory>

namespace kvon {

class StructureEndGrip : public CFGripGizmoBase {
public:
    StructureEndGrip(DrawToolBase* tool, const LocalCS* localCS,
                     std::shared_ptr<StructureStationEditorController> controller, StructureParameterType end,
                     short classType);
    ~StructureEndGrip() override;

    bool GetPoint(Vec3d& point) const override;
    // True when the stations as they now stand may be saved.
    bool SetPoint(const Vec3d& point) override;

    StructureParameterType end() const { return m_end; }
    double station() const;

private:
    std::shared_ptr<StructureStationEditorController> m_controller;
    StructureParameterType m_end;
};

} // namespace kvon
