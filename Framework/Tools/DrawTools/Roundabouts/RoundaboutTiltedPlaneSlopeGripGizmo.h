#pragma once

// The plane-slope grip: tilts the roundel plane as the pointer moves up or down, in the vertical plane through the centre and the grip's start.

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutRoundelGripGizmo.h>

namespace kvon {

class EditTool;

class RoundaboutTiltedPlaneSlopeGripGizmo : public RoundaboutRoundelGripGizmo {
public:
    RoundaboutTiltedPlaneSlopeGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);

    bool validateDbPoint(const Vec3d& point) const override;
    void setPreviewParameter() override;
    bool SubEndFeatureUpdate() override;
    QString labelTextForHoverOver() const override;
    QString labelTextForDrag() const override;
    bool UpdatePoint() override;
    bool UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* manip, const Vec3d& point) override;
    void adjustElevation(Vec3d& point) const override;
    bool getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const override;
    bool UpdateDimensionGeometry() override;

private:
    Vec3d m_startPosition;
};

} // namespace kvon
