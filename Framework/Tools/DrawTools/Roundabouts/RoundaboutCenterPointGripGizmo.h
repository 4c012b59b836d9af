#pragma once

// The centre grip: moves the roundel's centre in plan, within one inscribed radius of the roundabout's reference point (or its starting distance).

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutRoundelGripGizmo.h>

namespace kvon {

class EditTool;

class RoundaboutCenterPointGripGizmo : public RoundaboutRoundelGripGizmo {
public:
    RoundaboutCenterPointGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);

    bool validateDbPoint(const Vec3d& point) const override;
    void setPreviewParameter() override;
    bool SubEndFeatureUpdate() override;
    QString labelTextForHoverOver() const override;
    QString labelTextForDrag() const override;
    bool UpdatePoint() override;
    bool UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* manip, const Vec3d& point) override;
    void adjustElevation(Vec3d& point) const override;

private:
    Vec3d m_referenceAnchor;
    Vec3d m_startPosition;
};

} // namespace kvon
