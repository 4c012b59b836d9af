/*
 * Edits the radius of a roundabout's central island through a dragged grip or a typed radius.
 * Value and dimension value are the same number here, so nothing is halved or doubled. UpdatePoint
 * reloads m_info from the reader and refreshes the dimension, while SubEndFeatureUpdate writes
 * m_info.value to the model in one roundel update.
 */
#include "RoundaboutIslandGripGizmo.h"

#include <Framework/Tools/DrawTools/Dimension/RadiusDimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {
constexpr double kIslandDegree = 0.017453292222222222;
} // namespace

RoundaboutIslandGripGizmo::RoundaboutIslandGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                     const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, false), m_initialValue(info.value)
{
    if (!reader())
        return;
    const auto range = reader()->islandRadiusRange();
    m_info.minValue = range.first;
    m_info.maxValue = range.second;
    makeDimension(std::make_shared<RadiusDimensionGizmo>(tool ? tool->canvas() : nullptr, localCS, DimensionRadius,
                                                         "ROUNDABOUTISLANDRADIUS"),
                  [this](double value) { return typedValue(value); });
}

bool RoundaboutIslandGripGizmo::typedValue(double value)
{
    // The typed number is compared with the radius limits directly, ends included. The negated
    // form makes NaN fail too, and a refused value leaves m_info as it was.
    if (!(m_info.minValue <= value && value <= m_info.maxValue))
        return false;
    m_info.value = m_info.dimensionValue = value;
    return commitTyped(m_info.value != m_initialValue);
}

void RoundaboutIslandGripGizmo::setPreviewParameter()
{
    if (!reader())
        return;
    m_info.value = m_info.dimensionValue = reader()->islandRadius();
}

bool RoundaboutIslandGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    const double radius = m_info.value;
    // A null model or a refused radius makes the commit return false.
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [radius](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setIslandRadius(radius);
           });
}

QString RoundaboutIslandGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutIslandGripGizmo", "Adjust center island diameter");
}

bool RoundaboutIslandGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    // The grip point, centre and radius must be current before refreshDimension, since the
    // dimension line is drawn from them.
    placeAt(reader()->islandGripPoint());
    m_info.roundelCentre = modelToLocal(reader()->centre());
    setPreviewParameter();
    refreshDimension();
    return true;
}

bool RoundaboutIslandGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m,
                                                                const Vec3d& q)
{
    return m && m->setIslandRadius(radiusTo(*m, q));
}

void RoundaboutIslandGripGizmo::adjustElevation(Vec3d& point) const
{
    // The height comes from the stored grip point, so the pointer moves the grip in plan only.
    if (reader())
        point.z = reader()->islandGripPoint().z;
}

bool RoundaboutIslandGripGizmo::getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const
{
    projected = projectOnRadialLine(local);
    return true;
}

bool RoundaboutIslandGripGizmo::UpdateDimensionGeometry()
{
    if (!reader())
        return false;
    const Vec3d& p = m_info.position;
    const Vec3d& c = m_info.roundelCentre;
    const double r = m_info.value;
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(c);
    // Below half a metre the island has no readable radius.
    if (r >= 0.5) {
        // The two factors are the cosine and sine of 45 degrees, so the radius line is the
        // centre-to-grip direction turned 45 degrees clockwise, clear of the grip itself. With the
        // grip at (10, 0) from the centre, the line ends at about (7.07, -7.07), still 10 long.
        const double a = 0.707106790659974, b = 0.707106771713121;
        const double dx = p.x - c.x, dy = p.y - c.y;
        // The end height follows the tilted plane: bearing 135, r = 10 and slope 0.02 give cos(0)
        // * 10 * 0.02 = 0.2 above the centre.
        g.LineTo(c.x + a * dx + b * dy, c.y + a * dy - b * dx,
                 c.z + std::cos((reader()->planeBearing() - 135.0) * kIslandDegree) * r * reader()->planeSlope());
    }
    m_info.dimensionGeometry = g;
    // A radius of 0.3 leaves just the centre point in the buffer, so the result is false and there
    // is no line to show.
    return g.point_count() > 1;
}

} // namespace kvon
