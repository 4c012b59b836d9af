/*
 * Edits the radius of a roundabout's inscribed circle through a dragged grip or a typed diameter.
 * The radius lives in m_info.value and the dimension shows twice that. UpdatePoint pulls grip
 * point, centre and radius from the reader, a drag sets the radius on the roundel's manipulator,
 * and SubEndFeatureUpdate stores m_info.value through RoundaboutModelUtil.
 */
#include "RoundaboutICDGripGizmo.h"

#include <Framework/Tools/DrawTools/Dimension/DiameterDimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {
// The dimension drawings' degree factor (3.1415926 / 180).
constexpr double kIcdDegree = 0.017453292222222222;
} // namespace

RoundaboutICDGripGizmo::RoundaboutICDGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, false), m_initialValue(info.value)
{
    // Without a reader there are no limits to take, so the grip also gets no dimension to type
    // into.
    if (!reader())
        return;
    const auto range = reader()->icdRadiusRange();
    m_info.minValue = range.first;
    m_info.maxValue = range.second;
    makeDimension(std::make_shared<DiameterDimensionGizmo>(tool ? tool->canvas() : nullptr, localCS,
                                                           DimensionDiameter, "ROUNDABOUTIDCDIAMETER"),
                  [this](double value) { return typedValue(value); });
}

bool RoundaboutICDGripGizmo::typedValue(double value)
{
    // The input is a diameter but the limits are radii, both inclusive. With limits 10 to 30,
    // typing 50 gives 25 and passes, while 70 gives 35 and is refused before m_info is touched.
    // The negated form also refuses NaN.
    if (!(m_info.minValue <= value / 2.0 && value / 2.0 <= m_info.maxValue))
        return false;
    m_info.value = value / 2.0;
    m_info.dimensionValue = 2.0 * m_info.value;
    return commitTyped(m_info.value != m_initialValue);
}

void RoundaboutICDGripGizmo::setPreviewParameter()
{
    if (!reader())
        return;
    m_info.value = reader()->icdRadius();
    m_info.dimensionValue = 2.0 * m_info.value;
}

bool RoundaboutICDGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    const double radius = m_info.value;
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [radius](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setIcdRadius(radius);
           });
}

QString RoundaboutICDGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutICDGripGizmo", "Adjust inscribed circle diameter");
}

bool RoundaboutICDGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    // The position, centre and radius are brought up to date before the dimension is refreshed,
    // because its geometry is built from them.
    placeAt(reader()->icdGripPoint());
    m_info.roundelCentre = modelToLocal(reader()->centre());
    setPreviewParameter();
    refreshDimension();
    return true;
}

bool RoundaboutICDGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m, const Vec3d& q)
{
    return m && m->setIcdRadius(radiusTo(*m, q));
}

void RoundaboutICDGripGizmo::adjustElevation(Vec3d& point) const
{
    // Only the height is replaced, so a dragged point stays level with the grip.
    if (reader())
        point.z = reader()->icdGripPoint().z;
}

bool RoundaboutICDGripGizmo::getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const
{
    projected = projectOnRadialLine(local);
    return true;
}

bool RoundaboutICDGripGizmo::UpdateDimensionGeometry()
{
    if (!reader())
        return false;
    const Vec3d& p = m_info.position;
    const Vec3d& c = m_info.roundelCentre;
    const Vec3d u = towardsCentre();
    const double ux = u.x, uy = u.y;
    const double r = m_info.value;
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(p);
    g.LineTo(c);
    // The far end of the diameter lies 2r from the grip through the centre: grip (20, 0), centre
    // (0, 0) and r = 20 give (-20, 0). Its height follows the tilted plane, so bearing 90 and
    // slope 0.02 add 0.02 * 40 = 0.8.
    g.LineTo(p.x + 2.0 * r * ux, p.y + 2.0 * r * uy,
             p.z + std::sin(reader()->planeBearing() * kIcdDegree) * reader()->planeSlope() * 2.0 * r);
    m_info.dimensionGeometry = g;
    return g.point_count() > 2;
}

} // namespace kvon
