#include "IntersectionTransitionStartGrip.h"

#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <cmath>

namespace kvon {

IntersectionTransitionStartGrip::IntersectionTransitionStartGrip(DrawToolBase* tool, const LocalCS* localCS,
                                                                 const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_anchorStation = m_transitionInnerStation;
    m_info.station = m_transitionOuterStation;
    buildShape();
}

bool IntersectionTransitionStartGrip::getDbPoint(Vec3d& point) const
{
    if (!regionVertex(true, m_info.isIncoming, point))
        return false;
    point.z = 0.0;
    return true;
}

bool IntersectionTransitionStartGrip::ValidateStation(double station) const
{
    return beyond(station, m_anchorStation) && std::abs(station - m_anchorStation) >= 0.5;
}

bool IntersectionTransitionStartGrip::ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const
{
    m_transitionLength = std::abs(station - m_anchorStation);
    return manip && manip->setTransitionLength(m_info.regionIndex, m_info.isIncoming, m_transitionLength);
}

bool IntersectionTransitionStartGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(tr("Transition length:"));
    m_transitionLengthEdit = makeLengthEdit(QStringLiteral("TransitionLength"));
    bar->addEdit(m_transitionLengthEdit);
    return true;
}

void IntersectionTransitionStartGrip::UpdateToolBarImpl()
{
    if (m_transitionLengthEdit)
        m_transitionLengthEdit->setValue(std::abs(m_anchorStation - m_info.station));
}

bool IntersectionTransitionStartGrip::UpdateValues()
{
    if (!m_transitionLengthEdit)
        return false;
    const double v = m_transitionLengthEdit->getValue();
    if (v < 0.5)
        return false;
    // On the side the commit's direction rule accepts.
    m_info.station = beyond(m_anchorStation + v, m_anchorStation) ? m_anchorStation + v : m_anchorStation - v;
    return true;
}

void IntersectionTransitionStartGrip::ReportEdit(bool success)
{
    ReportGripEdit(L"Pravo.EditIntersection.TransitionLength", success,
                   {{L"Pravo.EditIntersection.TransitionLengthValue", m_transitionLength}});
}

QString IntersectionTransitionStartGrip::GitMessage() const
{
    return QStringLiteral("Update intersection transition length");
}

QString IntersectionTransitionStartGrip::labelTextForHoverOver() const
{
    return tr("Adjust transition start position");
}

} // namespace kvon
