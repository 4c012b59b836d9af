/*
 * Moves the station where full widening gives way to the transition, between a fixed inner anchor
 * and the transition's outer end. The base class runs the drag, preview and commit, and asks this
 * class which stations are valid and how to write them. Writing turns the station into two
 * lengths, which are kept for ReportEdit.
 */
#include "IntersectionTransitionEndGrip.h"

#include <Oriv_ModelCore/IIntersectionRegionManip.h>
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
    registerLabelKey(1);
    registerLabelKey(2);
    buildShape();
}

bool IntersectionTransitionEndGrip::getDbPoint(Vec3d& point) const
{
    // This is the transition's inner vertex: the last point on an incoming side, the first on an
    // outgoing one.
    if (!regionVertex(true, !m_info.isIncoming, point))
        return false;
    point.z = 0.0;
    return true;
}

// Stations may fall or rise away from the junction, hence the min and max. With the anchor at 100
// and the outer end at 60, 60.5 to 99.5 is valid; ends less than 1 apart leave no valid station.
bool IntersectionTransitionEndGrip::ValidateStation(double station) const
{
    const double low = std::min(m_anchorStation, m_outerStation);
    const double high = std::max(m_anchorStation, m_outerStation);
    return station >= low + 0.5 && station <= high - 0.5;
}

bool IntersectionTransitionEndGrip::ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const
{
    BoundaryLengths(station, m_anchorStation, m_outerStation, m_appliedWideningLength, m_appliedTransitionLength);
    return manip
           && manip->setWideningLengths(m_info.regionIndex, m_info.isIncoming, m_appliedWideningLength,
                                        m_appliedTransitionLength);
}

bool IntersectionTransitionEndGrip::SetupToolBar()
{
    return setupLengthToolBar(true);
}

void IntersectionTransitionEndGrip::UpdateToolBarImpl()
{
    showLengths(std::abs(m_anchorStation - m_info.station), std::abs(m_outerStation - m_info.station));
}

// Unlike a drag, typed lengths can also move m_outerStation, which is passed by reference.
bool IntersectionTransitionEndGrip::UpdateValues()
{
    return takeTypedLengths(m_anchorStation, m_outerStation);
}

bool IntersectionTransitionEndGrip::GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const
{
    if (key == 1)
        return stretchLabel(m_info.station, m_anchorStation, text, x, y, flag);
    if (key == 2)
        return stretchLabel(m_info.station, m_outerStation, text, x, y, flag);
    return false;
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
