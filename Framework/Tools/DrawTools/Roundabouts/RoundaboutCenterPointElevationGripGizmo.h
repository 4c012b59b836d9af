#pragma once

// The centre-elevation grip: raises or lowers the roundel's centre with the pointer, or to an elevation typed into its mini toolbar.

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutRoundelGripGizmo.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

namespace kvon {

class EditTool;

class RoundaboutCenterPointElevationGripGizmo : public RoundaboutRoundelGripGizmo {
public:
    RoundaboutCenterPointElevationGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);

    bool validateDbPoint(const Vec3d& point) const override;
    void setPreviewParameter() override;
    bool SubEndFeatureUpdate() override;
    void UpdateFailedCallback() override;
    QString labelTextForHoverOver() const override;
    bool UpdatePoint() override;
    bool UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* manip, const Vec3d& point) override;
    bool getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const override;
    MiniToolBarEdit* elevationEdit() const { return m_elevationEdit.data(); }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    QPointer<MiniToolBarEdit> m_elevationEdit; // owned by the mini toolbar
    double m_initialElevation;
};

} // namespace kvon
