#pragma once

// The inscribed-circle grip: its radius along its radial line, or a typed diameter.

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutRoundelGripGizmo.h>

namespace kvon {

class EditTool;

class RoundaboutICDGripGizmo : public RoundaboutRoundelGripGizmo {
public:
    RoundaboutICDGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);

    void setPreviewParameter() override;
    bool SubEndFeatureUpdate() override;
    QString labelTextForHoverOver() const override;
    bool UpdatePoint() override;
    bool UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* manip, const Vec3d& point) override;
    void adjustElevation(Vec3d& point) const override;
    bool getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const override;
    bool UpdateDimensionGeometry() override;
    // A value typed into the dimension; false: refused, nothing changed.
    bool typedValue(double value);

private:
    double m_initialValue;
};

} // namespace kvon
