#include "IntersectionTransitionEndGrip.h"

#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <algorithm>
#include <cmath>

namespace kvon {

IntersectionTransitionEndGrip::IntersectionTransitionEndGrip(DrawToolBase* tool, const LocalCS* localCS,
                                                             const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_anchorStation = m_wideningInnerStation;
    m_info.station = m_transitionInnerStation;
    m_outerStation = m_transitionOuterStation;
    buildShape();
}

bool IntersectionTransitionEndGrip::getDbPoint(Vec3d& point) const
{
    if (!regionVertex(true, !m_info.isIncoming, point))
        return false;
    point.z = 0.0;
    return true;
}

bool IntersectionTransitionEndGrip::ValidateStation(double station) const
{
    const double low = std::min(m_anchorStation, m_outerStation);
    const double high = std::max(m_anchorStation, m_outerStation);
    return station >= low + 0.5 && station <= high - 0.5;
}

bool IntersectionTransitionEndGrip::ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const
{
    m_appliedWideningLength = std::abs(station - m_anchorStation);
    m_appliedTransitionLength = std::abs(std::abs(m_outerStation - m_anchorStation) - m_appliedWideningLength);
    return manip
           && manip->setWideningLengths(m_info.regionIndex, m_info.isIncoming, m_appliedWideningLength,
                                        m_appliedTransitionLength);
}

bool IntersectionTransitionEndGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(tr("Widening length:"));
    m_wideningLengthEdit = makeLengthEdit(QStringLiteral("WideningLength"));
    bar->addEdit(m_wideningLengthEdit);
    bar->addLabel(tr("Transition length:"));
    m_transitionLengthEdit = makeLengthEdit(QStringLiteral("TransitionLength"));
    bar->addEdit(m_transitionLengthEdit);
    return true;
}

void IntersectionTransitionEndGrip::UpdateToolBarImpl()
{
    if (m_wideningLengthEdit)
        m_wideningLengthEdit->setValue(std::abs(m_anchorStation - m_info.station));
    if (m_transitionLengthEdit)
        m_transitionLengthEdit->setValue(std::abs(m_outerStation - m_info.station));
}

bool IntersectionTransitionEndGrip::UpdateValues()
{
    if (!m_wideningLengthEdit || !m_transitionLengthEdit)
        return false;
    const double w = m_wideningLengthEdit->getValue();
    const double t = m_transitionLengthEdit->getValue();
    if (w < 0.5 || t < 0.5)
        return false;
    const double sign = m_info.armDirectionFlag ? 1.0 : -1.0;
    m_info.station = m_anchorStation + sign * w;
    m_outerStation = m_anchorStation + sign * (w + t);
    return true;
}

void IntersectionTransitionEndGrip::ReportEdit(bool success)
{
    ReportGripEdit(L"Pravo.EditIntersection.WideningLength", success,
                   {{L"Pravo.EditIntersection.WideningLengthValue", m_appliedWideningLength},
                    {L"Pravo.EditIntersection.TransitionLengthValue", m_appliedTransitionLength}});
}

QString IntersectionTransitionEndGrip::GitMessage() const
{
    return QStringLiteral("Update intersection widening and transition length");
}

QString IntersectionTransitionEndGrip::labelTextForHoverOver() const
{
    return tr("Adjust transition end position");
}

} // namespace kvon
