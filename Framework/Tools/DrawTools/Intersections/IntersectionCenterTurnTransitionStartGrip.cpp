#include "IntersectionCenterTurnTransitionStartGrip.h"

#include <Oriv_ModelCore/IIntersectionArmManip.h>

#include <cmath>

namespace kvon {

IntersectionCenterTurnTransitionStartGrip::IntersectionCenterTurnTransitionStartGrip(DrawToolBase* tool,
                                                                                     const LocalCS* localCS,
                                                                                     const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_anchorStation = m_centerTurnBoundaryStation;
    m_info.station = m_centerTurnOuterStation;
    registerLabelKey(3);
    registerLabelKey(4);
    buildShape();
}

bool IntersectionCenterTurnTransitionStartGrip::getDbPoint(Vec3d& point) const
{
    return armPoint(m_info.station, m_centerTurnNarrowOffset, point);
}

bool IntersectionCenterTurnTransitionStartGrip::ValidateStation(double station) const
{
    const double d = station - m_anchorStation;
    return beyond(station, m_anchorStation) && d * d > 0.25;
}

bool IntersectionCenterTurnTransitionStartGrip::ApplyToArm(double station,
                                                           ModelCore::IIntersectionArmManip* manip) const
{
    return manip && manip->setCenterTurnTransitionLength(m_armId, std::abs(station - m_anchorStation));
}

bool IntersectionCenterTurnTransitionStartGrip::SetupToolBar()
{
    return setupLengthToolBar(false);
}

void IntersectionCenterTurnTransitionStartGrip::UpdateToolBarImpl()
{
    showLengths(0.0, std::abs(m_anchorStation - m_info.station));
}

bool IntersectionCenterTurnTransitionStartGrip::UpdateValues()
{
    return takeTypedTransition(m_anchorStation);
}

bool IntersectionCenterTurnTransitionStartGrip::GetLabelInfo(int key, QString& text, float& x, float& y,
                                                             int& flag) const
{
    if (key == 3)
        return stretchLabel(m_centerTurnInnerStation, m_centerTurnBoundaryStation, text, x, y, flag);
    if (key == 4)
        return stretchLabel(m_anchorStation, m_info.station, text, x, y, flag);
    return false;
}

QString IntersectionCenterTurnTransitionStartGrip::GitMessage() const
{
    return QStringLiteral("Update center turn transition length");
}

QString IntersectionCenterTurnTransitionStartGrip::labelTextForHoverOver() const
{
    return tr("Adjust transition start position in central turn lane");
}

} // namespace kvon
