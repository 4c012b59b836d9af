/*
 * Lets the user drag or type the width of a roundabout's apron, while the model stores the apron's
 * outer radius. The two are tied by the island radius read at construction: m_info.value holds the
 * radius and m_info.dimensionValue the width, and they are always set together after construction.
 * Dragging writes the radius to the manipulator it is given, a typed width goes through
 * commitTyped, and SubEndFeatureUpdate commits the radius through RoundaboutModelUtil.
 */
#include "RoundaboutApronGripGizmo.h"

#include <Framework/Tools/DrawTools/Dimension/LengthDimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

RoundaboutApronGripGizmo::RoundaboutApronGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                   const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, false)
{
    if (!reader())
        return;
    m_initialIslandRadius = reader()->islandRadius();
    m_initialWidth = info.value - m_initialIslandRadius;
    // These limits are radii, not widths; typedValue converts them before comparing.
    const auto range = reader()->apronRadiusRange();
    m_info.minValue = range.first;
    m_info.maxValue = range.second;
    makeDimension(std::make_shared<LengthDimensionGizmo>(tool ? tool->canvas() : nullptr, localCS, DimensionLength,
                                                         "ROUNDABOUTAPRONRADIUS"),
                  [this](double value) { return typedValue(value); });
}

// Takes a width and returns false without touching m_info if it is out of range. With an island
// radius of 10 and radius limits of 11 and 18, widths strictly between 1 and 8 pass. The negated
// test also turns away NaN.
bool RoundaboutApronGripGizmo::typedValue(double width)
{
    // Both bounds excluded: the apron may not reach the island or the ring.
    if (!(m_info.minValue - m_initialIslandRadius < width && width < m_info.maxValue - m_initialIslandRadius))
        return false;
    m_info.value = m_initialIslandRadius + width;
    m_info.dimensionValue = width;
    return commitTyped(width != m_initialWidth);
}

void RoundaboutApronGripGizmo::setPreviewParameter()
{
    if (!reader())
        return;
    m_info.value = reader()->apronRadius();
    m_info.dimensionValue = m_info.value - m_initialIslandRadius;
}

bool RoundaboutApronGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    const double radius = m_info.value;
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [radius](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setApronRadius(radius);
           });
}

QString RoundaboutApronGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutApronGripGizmo", "Adjust apron width");
}

bool RoundaboutApronGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    // UpdateDimensionGeometry draws from the grip position and the centre, so both are brought up
    // to date before the refresh.
    placeAt(reader()->apronGripPoint());
    m_info.roundelCentre = modelToLocal(reader()->centre());
    refreshDimension();
    return true;
}

bool RoundaboutApronGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m, const Vec3d& q)
{
    return m && m->setApronRadius(radiusTo(*m, q));
}

void RoundaboutApronGripGizmo::adjustElevation(Vec3d& point) const
{
    if (reader())
        point.z = reader()->apronGripPoint().z;
}

bool RoundaboutApronGripGizmo::getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const
{
    projected = projectOnRadialLine(local);
    return true;
}

bool RoundaboutApronGripGizmo::UpdateDimensionGeometry()
{
    if (!reader())
        return false;
    const Vec3d& p = m_info.position;
    const Vec3d& c = m_info.roundelCentre;
    const Vec3d u = towardsCentre();
    const double ux = u.x, uy = u.y;
    const double r = m_info.value;
    const double w = r - m_initialIslandRadius;
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    // The line starts at the island edge, w inward from the grip, at the height the straight slope
    // from centre to grip has there. With centre height 100, grip height 101, island radius 10 and
    // apron radius 12.5 that is 100.8. A zero radius would divide by zero, so the centre height is
    // used.
    g.MoveTo(p.x + w * ux, p.y + w * uy, r != 0.0 ? c.z + (p.z - c.z) * m_initialIslandRadius / r : c.z);
    g.LineTo(p);
    m_info.dimensionGeometry = g;
    return g.point_count() > 1;
}

} // namespace kvon
