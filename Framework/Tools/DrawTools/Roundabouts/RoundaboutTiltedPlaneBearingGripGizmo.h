#pragma once

// The plane-bearing grip: turns the level axis of the roundel's plane round
// the centre (east 90, north 0, clockwise).

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutRoundelGripGizmo.h>

namespace kvon {

class EditTool;
class RoundaboutGripGlyphCylinder;

class RoundaboutTiltedPlaneBearingGripGizmo : public RoundaboutRoundelGripGizmo {
public:
    RoundaboutTiltedPlaneBearingGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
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
    // The bearing of a plan direction (degrees clockwise from north).
    static double BearingOf(double dx, double dy);

private:
    std::shared_ptr<RoundaboutGripGlyphCylinder> m_cylinder;
};

} // namespace kvon
