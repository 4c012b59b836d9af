#pragma once

// Adds a centre-turn lane to an arm by a drag away from the junction from
// where the lane would start; the length splits as for an added widening.
// Committed as "Add intersection central turn lanes".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionAddCenterTurnLaneGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionAddCenterTurnLaneGrip)

public:
    IntersectionAddCenterTurnLaneGrip(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;

    double appliedWideningLength() const { return m_appliedWideningLength; }
    double appliedTransitionLength() const { return m_appliedTransitionLength; }

private:
    Vec3d m_restPoint; // model coordinates
    double m_startStation = 0.0;
    double m_defaultTransitionLength = 20.0;
    mutable double m_appliedWideningLength = 0.0;
    mutable double m_appliedTransitionLength = 0.0;
};

} // namespace kvon
