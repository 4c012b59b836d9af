/*
 * Moves a roundabout's centre over the plan and keeps its elevation out of the drag. Positions are
 * checked in local coordinates against the reference point and start position copied at
 * construction. The drag label shows the centre's offset, which setPreviewParameter reads from the
 * roundel, and SubEndFeatureUpdate commits the grip's position in model coordinates.
 */
#include "RoundaboutCenterPointGripGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {

RoundaboutCenterPointGripGizmo::RoundaboutCenterPointGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                               const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, false), m_referenceAnchor(info.referencePoint),
      m_startPosition(info.position)
{
    if (!reader())
        return;
    m_info.minValue = 0.0;
    m_info.maxValue = reader()->icdRadius();
}

bool RoundaboutCenterPointGripGizmo::validateDbPoint(const Vec3d& point) const
{
    const Vec3d p = modelToLocal(point);
    const double d = std::hypot(p.x - m_referenceAnchor.x, p.y - m_referenceAnchor.y);
    const double start = std::hypot(m_referenceAnchor.x - m_startPosition.x, m_referenceAnchor.y - m_startPosition.y);
    // A centre that starts outside the inscribed radius would otherwise have its own position
    // refused. With radius 20 and a start 25 away, distances up to 25 pass; with a start 5 away,
    // the limit is 20. Only plan distance counts.
    return m_info.minValue <= d && d <= std::max(m_info.maxValue, start);
}

void RoundaboutCenterPointGripGizmo::setPreviewParameter()
{
    if (reader())
        m_info.shownPoint = reader()->centreOffset();
}

bool RoundaboutCenterPointGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    // Captured by value, so the callback needs nothing from the grip.
    const Vec3d centre = localToModel(m_info.position);
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [centre](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setCentre(centre);
           });
}

QString RoundaboutCenterPointGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutCenterPointGripGizmo", "Offset roundabout center position");
}

QString RoundaboutCenterPointGripGizmo::labelTextForDrag() const
{
    const auto format = [](double v) {
        return PropertyFormatStringUtils::getConvertedAndFormattedValue(v, UnitType(2), true, false);
    };
    return QCoreApplication::translate("RoundaboutCenterPointGripGizmo", "X: ") + format(m_info.shownPoint.x)
           + QCoreApplication::translate("RoundaboutCenterPointGripGizmo", " , Y: ") + format(m_info.shownPoint.y);
}

bool RoundaboutCenterPointGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    placeAt(reader()->centre());
    return true;
}

bool RoundaboutCenterPointGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m,
                                                                     const Vec3d& q)
{
    // A plan move keeps the centre's elevation (the ground under the pointer is not it).
    return m && m->setCentre(Vec3d(q.x, q.y, m->centre().z));
}

// Replaces whatever height the point came with by the centre's own, converted to local
// coordinates, so that uneven ground under the pointer does not lift or lower the grip. Without a
// reader the point is left alone.
void RoundaboutCenterPointGripGizmo::adjustElevation(Vec3d& point) const
{
    if (reader())
        point.z = modelToLocal(reader()->centre()).z;
}

} // namespace kvon
