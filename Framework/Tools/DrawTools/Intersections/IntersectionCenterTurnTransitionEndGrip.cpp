#include "IntersectionCenterTurnTransitionEndGrip.h"

#include <Oriv_ModelCore/IIntersectionArmManip.h>

#include <algorithm>
#include <cmath>

namespace kvon {

IntersectionCenterTurnTransitionEndGrip::IntersectionCenterTurnTransitionEndGrip(DrawToolBase* tool,
                                                                                 const LocalCS* localCS,
                                                                                 const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_anchorStation = m_centerTurnInnerStation;
    m_info.station = m_centerTurnBoundaryStation;
    m_outerStation = m_centerTurnOuterStation;
    registerLabelKey(3);
    registerLabelKey(4);
    buildShape();
}

bool IntersectionCenterTurnTransitionEndGrip::getDbPoint(Vec3d& point) const
{
    return armPoint(m_info.station, m_centerTurnFullOffset, point);
}

bool IntersectionCenterTurnTransitionEndGrip::ValidateStation(double station) const
{
    const double low = std::min(m_anchorStation, m_outerStation);
    const double high = std::max(m_anchorStation, m_outerStation);
    return station >= low + 0.5 && station <= high - 0.5;
}

bool IntersectionCenterTurnTransitionEndGrip::ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const
{
    if (!manip)
        return false;
    double widening = 0.0, transition = 0.0;
    BoundaryLengths(station, m_anchorStation, m_outerStation, widening, transition);
    return manip->setCenterTurnLanes(m_armId, manip->centerTurnLaneCount(m_armId), widening, transition);
}

bool IntersectionCenterTurnTransitionEndGrip::SetupToolBar()
{
    return setupLengthToolBar(true);
}

void IntersectionCenterTurnTransitionEndGrip::UpdateToolBarImpl()
{
    showLengths(std::abs(m_anchorStation - m_info.station), std::abs(m_outerStation - m_info.station));
}

bool IntersectionCenterTurnTransitionEndGrip::UpdateValues()
{
    return takeTypedLengths(m_anchorStation, m_outerStation);
}

bool IntersectionCenterTurnTransitionEndGrip::GetLabelInfo(int key, QString& text, float& x, float& y,
                                                           int& flag) const
{
    if (key == 3)
        return stretchLabel(m_info.station, m_anchorStation, text, x, y, flag);
    if (key == 4)
        return stretchLabel(m_info.station, m_outerStation, text, x, y, flag);
    return false;
}

QString IntersectionCenterTurnTransitionEndGrip::GitMessage() const
{
    return QStringLiteral("Update center turn widening and transition length");
}

QString IntersectionCenterTurnTransitionEndGrip::labelTextForHoverOver() const
{
    return tr("Adjust transition end position in central turn lane");
}

} // namespace kvon
