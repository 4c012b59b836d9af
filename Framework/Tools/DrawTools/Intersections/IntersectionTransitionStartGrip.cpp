/*
 * Moves the outer end of the transition while its inner end, the anchor, stays put, so a single
 * length describes the edit. The base class supplies drag, preview and commit; this class limits
 * the station, converts it to a length for the region and shows that length in the toolbar and
 * label.
 */
#include "IntersectionTransitionStartGrip.h"

#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <cmath>

namespace kvon {

IntersectionTransitionStartGrip::IntersectionTransitionStartGrip(DrawToolBase* tool, const LocalCS* localCS,
                                                                 const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_anchorStation = m_transitionInnerStation;
    m_info.station = m_transitionOuterStation;
    registerLabelKey(1);
    registerLabelKey(2);
    buildShape();
}

bool IntersectionTransitionStartGrip::getDbPoint(Vec3d& point) const
{
    if (!regionVertex(true, m_info.isIncoming, point))
        return false;
    point.z = 0.0;
    return true;
}

// The station must lie on the outer side of the anchor and at least 0.5 from it. With the anchor
// at 50 and stations rising outwards, 50.5 passes, while 50.4 and 49 fail.
bool IntersectionTransitionStartGrip::ValidateStation(double station) const
{
    return beyond(station, m_anchorStation) && std::abs(station - m_anchorStation) >= 0.5;
}

bool IntersectionTransitionStartGrip::ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const
{
    // Kept in a member because ReportEdit runs after the change and reports this length.
    m_transitionLength = std::abs(station - m_anchorStation);
    return manip && manip->setTransitionLength(m_info.regionIndex, m_info.isIncoming, m_transitionLength);
}

bool IntersectionTransitionStartGrip::SetupToolBar()
{
    return setupLengthToolBar(false);
}

void IntersectionTransitionStartGrip::UpdateToolBarImpl()
{
    showLengths(0.0, std::abs(m_anchorStation - m_info.station));
}

bool IntersectionTransitionStartGrip::UpdateValues()
{
    return takeTypedTransition(m_anchorStation);
}

// Key 1 labels the full-width stretch, which this grip does not alter; key 2 follows the dragged
// station.
bool IntersectionTransitionStartGrip::GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const
{
    if (key == 1)
        return stretchLabel(m_wideningInnerStation, m_transitionInnerStation, text, x, y, flag);
    if (key == 2)
        return stretchLabel(m_anchorStation, m_info.station, text, x, y, flag);
    return false;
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
