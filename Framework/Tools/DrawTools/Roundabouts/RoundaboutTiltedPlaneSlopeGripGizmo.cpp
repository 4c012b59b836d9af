#include "RoundaboutTiltedPlaneSlopeGripGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

RoundaboutTiltedPlaneSlopeGripGizmo::RoundaboutTiltedPlaneSlopeGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                                         const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, true), m_startPosition(info.position)
{
    if (!reader())
        return;
    const auto range = reader()->planeSlopeRange();
    m_info.minValue = range.first;
    m_info.maxValue = range.second;
    setPreviewParameter();
}

bool RoundaboutTiltedPlaneSlopeGripGizmo::getProjectedPointOnGripPath(const Vec3d&, Vec3d& projected) const
{
    if (!reader())
        return false;
    // On the circle of radius R in the vertical plane through the centre and
    // the grip's start: the pointer's height tilts it.
    const double s = reader()->planeSlope();
    const double r = m_info.value;
    const Vec3d& o = m_startPosition;
    const Vec3d& c = m_info.roundelCentre;
    const double e = pointerElevation(o);
    const double h0 = r / std::sqrt(s * s + 1.0);
    const double dz = e - c.z;
    const double k = r / std::sqrt(dz * dz + h0 * h0);
    const double shift = h0 - h0 * k;
    const double n = std::hypot(o.x - c.x, o.y - c.y);
    const double ux = n > 0.0 ? (o.x - c.x) / n : 0.0, uy = n > 0.0 ? (o.y - c.y) / n : 0.0;
    projected = Vec3d(o.x - shift * ux, o.y - shift * uy, c.z + dz * k);
    return true;
}

namespace {

double rtsSlope(const Vec3d& p, const Vec3d& c)
{
    const double run = std::hypot(p.x - c.x, p.y - c.y);
    return run > 0.0 ? (p.z - c.z) / run : 0.0;
}

} // namespace

bool RoundaboutTiltedPlaneSlopeGripGizmo::validateDbPoint(const Vec3d& point) const
{
    Vec3d p;
    if (!getProjectedPointOnGripPath(modelToLocal(point), p))
        return false;
    const double slope = rtsSlope(p, m_info.roundelCentre);
    return m_info.minValue <= slope && slope <= m_info.maxValue;
}

void RoundaboutTiltedPlaneSlopeGripGizmo::setPreviewParameter()
{
    if (reader())
        m_info.dimensionValue = reader()->planeSlope();
}

bool RoundaboutTiltedPlaneSlopeGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    const double slope = m_info.dimensionValue;
    if (!model || slope < m_info.minValue || slope > m_info.maxValue)
        return false;
    return RoundaboutModelUtil::UpdateRoundel(
        *model, [slope](ModelCore::IRoundaboutRoundelManip* m) { return m->setPlaneSlope(slope); });
}

QString RoundaboutTiltedPlaneSlopeGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutTiltedPlaneSlopeGripGizmo", "Adjust roundabout tilted plane slope");
}

QString RoundaboutTiltedPlaneSlopeGripGizmo::labelTextForDrag() const
{
    return PropertyFormatStringUtils::getFormattedGrade(m_info.dimensionValue, true, false);
}

bool RoundaboutTiltedPlaneSlopeGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    placeAt(reader()->slopeGripPoint());
    return true;
}

bool RoundaboutTiltedPlaneSlopeGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m,
                                                                          const Vec3d& q)
{
    return m && m->setPlaneSlope(rtsSlope(modelToLocal(q), m_info.roundelCentre));
}

void RoundaboutTiltedPlaneSlopeGripGizmo::adjustElevation(Vec3d& point) const
{
    if (reader())
        point.z = reader()->slopeGripPoint().z;
}

bool RoundaboutTiltedPlaneSlopeGripGizmo::UpdateDimensionGeometry()
{
    const auto guide = reader() ? reader()->planeGuide(0) : nullptr;
    if (!guide || guide->point_count() < 2)
        return false;
    const Vec3d g0 = modelToLocal(guide->GetPoint(0));
    const Vec3d g1 = modelToLocal(guide->GetPoint(1));
    auto shape = std::make_shared<GeometryBuffer>();
    shape->SetGeometryType(GeometryBuffer::GT_Polygon);
    shape->MoveTo(g0);
    shape->LineTo(m_info.roundelCentre);
    shape->LineTo(g1);
    shape->Close();
    m_info.labelAnchor = Vec3d((g0.x + g1.x) / 2.0, (g0.y + g1.y) / 2.0, (g0.z + g1.z) / 2.0);
    m_info.auxiliaryPreview = shape;
    return true;
}

} // namespace kvon
