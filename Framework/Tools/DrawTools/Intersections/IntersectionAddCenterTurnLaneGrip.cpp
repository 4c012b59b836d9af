#include "IntersectionAddCenterTurnLaneGrip.h"

#include <Framework/Tools/DrawTools/Intersections/IntersectionAddWideningGrip.h>

#include <Oriv_ModelCore/IIntersectionArmManip.h>

#include <cmath>

namespace kvon {

IntersectionAddCenterTurnLaneGrip::IntersectionAddCenterTurnLaneGrip(DrawToolBase* tool, const LocalCS* localCS,
                                                                     const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_startStation = m_info.station = m_centerTurnInnerStation;
    armPoint(m_info.station, m_labelOffset, m_restPoint);
    registerLabelKey(3);
    registerLabelKey(4);
    buildShape();
}

bool IntersectionAddCenterTurnLaneGrip::OnMouseButtonDown(const MouseEvent& event)
{
    m_defaultTransitionLength = IntersectionAddWideningGrip::DefaultTransitionLength();
    return IntersectionWideningGripGizmoBase::OnMouseButtonDown(event);
}

bool IntersectionAddCenterTurnLaneGrip::getDbPoint(Vec3d& point) const
{
    if (!pressed()) {
        point = m_restPoint;
        return true;
    }
    return armPoint(m_info.station, m_labelOffset, point);
}

bool IntersectionAddCenterTurnLaneGrip::ValidateStation(double station) const
{
    return beyond(station, m_startStation) && std::abs(station - m_startStation) >= 1.0;
}

bool IntersectionAddCenterTurnLaneGrip::ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const
{
    if (!manip)
        return false;
    IntersectionAddWideningGrip::Split(std::abs(station - m_centerTurnInnerStation), m_defaultTransitionLength,
                                       m_appliedWideningLength, m_appliedTransitionLength);
    return manip->setCenterTurnLanes(m_armId, 1, m_appliedWideningLength, m_appliedTransitionLength);
}

bool IntersectionAddCenterTurnLaneGrip::GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const
{
    const double e
        = IntersectionAddWideningGrip::SplitStation(m_info.station, m_startStation, m_defaultTransitionLength);
    if (key == 3)
        return stretchLabel(m_centerTurnInnerStation, e, text, x, y, flag);
    if (key == 4)
        return stretchLabel(m_info.station, e, text, x, y, flag);
    return false;
}

QString IntersectionAddCenterTurnLaneGrip::GitMessage() const
{
    return QStringLiteral("Add intersection central turn lanes");
}

QString IntersectionAddCenterTurnLaneGrip::labelTextForHoverOver() const
{
    return tr("Add central turn lane");
}

} // namespace kvon
