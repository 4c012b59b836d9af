#pragma once

// The grip at the start or end of a bridge or tunnel: it stands on the
// road's centreline at that end's station, and a point it is dragged to
// becomes the station under it (a preview: the owner saves it). Selected,
// it shows its station in a mini tool bar; a station typed there (Return)
// goes to the owner.
// Main thread only.

#include <BridgeStructure/editors/StructureStationEditorController.h>
#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace kvon {

class StationMiniToolBarEdit;

class StructureEndGrip : public CFGripGizmoBase {
public:
    StructureEndGrip(DrawToolBase* tool, const LocalCS* localCS,
                     std::shared_ptr<StructureStationEditorController> controller, StructureParameterType end,
                     short classType);
    ~StructureEndGrip() override;

    bool GetPoint(Vec3d& point) const override;
    // True when the stations as they now stand may be saved.
    bool SetPoint(const Vec3d& point) override;
    bool OnMouseButtonDown(const MouseEvent& event) override;
    // The end takes the road station that shows nearest the pointer.
    bool OnMousePosition(const MouseEvent& event) override;

    StructureParameterType end() const { return m_end; }
    double station() const;
    // What a typed station is handed to; its answer: taken.
    void setTypedStationHandler(std::function<bool(StructureParameterType, double)> handler)
    {
        m_typed = std::move(handler);
    }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    QPointer<StationMiniToolBarEdit> m_stationEdit;
    std::function<bool(StructureParameterType, double)> m_typed;
    std::shared_ptr<StructureStationEditorController> m_controller;
    StructureParameterType m_end;
    Vec2d m_pressAt;
};

} // namespace kvon
