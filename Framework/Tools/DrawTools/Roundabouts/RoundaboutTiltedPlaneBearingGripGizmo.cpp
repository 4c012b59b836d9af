#include "RoundaboutTiltedPlaneBearingGripGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGlyphCylinder.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

RoundaboutTiltedPlaneBearingGripGizmo::RoundaboutTiltedPlaneBearingGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                                             const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, true)
{
    if (!reader())
        return;
    // Its own cylinder, whose axis follows the grip round the centre.
    m_cylinder = std::make_shared<RoundaboutGripGlyphCylinder>(true, 2, CFGripGlyph::kDefaultSize,
                                                               0.3f * CFGripGlyph::kDefaultSize,
                                                               std::array<float, 4>{0.65f, 0.0f, 0.65f, 1.0f});
    setGlyph(m_cylinder);
    setPreviewParameter();
    buildShape();
}

double RoundaboutTiltedPlaneBearingGripGizmo::BearingOf(double dx, double dy)
{
    double b = 90.0 - std::atan2(dy, dx) * 360.0 * 0.15915494309189535;
    if (b < 0.0)
        b += 360.0;
    return b;
}

bool RoundaboutTiltedPlaneBearingGripGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (m_cylinder) {
        const Vec3d& p = m_info.position;
        const Vec3d& c = m_info.roundelCentre;
        const double n = std::hypot(p.x - c.x, p.y - c.y);
        if (n > 0.0)
            m_cylinder->setAxis(Vec3f(float((p.x - c.x) / n), float((p.y - c.y) / n), 0.0f));
    }
    CFGripGizmoBase::onGizmoUpdate(mouseX, mouseY, time);
    return true;
}

bool RoundaboutTiltedPlaneBearingGripGizmo::validateDbPoint(const Vec3d&) const
{
    return true;
}

void RoundaboutTiltedPlaneBearingGripGizmo::setPreviewParameter()
{
    if (reader())
        m_info.dimensionValue = reader()->planeBearing();
}

bool RoundaboutTiltedPlaneBearingGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    const double bearing = m_info.dimensionValue;
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [bearing](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setPlaneBearing(bearing);
           });
}

QString RoundaboutTiltedPlaneBearingGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutTiltedPlaneBearingGripGizmo",
                                       "Adjust roundabout tilted plane bearing");
}

QString RoundaboutTiltedPlaneBearingGripGizmo::labelTextForDrag() const
{
    return PropertyFormatStringUtils::getFormattedAngle(m_info.dimensionValue, true, false);
}

bool RoundaboutTiltedPlaneBearingGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    placeAt(reader()->bearingGripPoint());
    return true;
}

bool RoundaboutTiltedPlaneBearingGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m,
                                                                            const Vec3d& q)
{
    if (!m)
        return false;
    const Vec3d p = modelToLocal(q);
    const Vec3d& c = m_info.roundelCentre;
    return m->setPlaneBearing(BearingOf(p.x - c.x, p.y - c.y));
}

void RoundaboutTiltedPlaneBearingGripGizmo::adjustElevation(Vec3d& point) const
{
    if (reader())
        point.z = reader()->bearingGripPoint().z;
}

bool RoundaboutTiltedPlaneBearingGripGizmo::getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const
{
    const Vec3d& c = m_info.roundelCentre;
    const double n = std::hypot(local.x - c.x, local.y - c.y);
    // The centre itself has no direction: the grip stays.
    if (n <= 0.0) {
        projected = m_info.position;
        return false;
    }
    const double r = m_info.value;
    projected = Vec3d(c.x + r * (local.x - c.x) / n, c.y + r * (local.y - c.y) / n, 0.0);
    return true;
}

bool RoundaboutTiltedPlaneBearingGripGizmo::UpdateDimensionGeometry()
{
    m_info.auxiliaryPreview.reset();
    const auto guide = reader() ? reader()->planeGuide(1) : nullptr;
    if (!guide || guide->point_count() == 0 || guide->cntr_count() == 0)
        return false;
    auto shape = std::make_shared<GeometryBuffer>();
    shape->SetGeometryType(GeometryBuffer::GT_Polygon);
    shape->MoveTo(m_info.roundelCentre);
    const std::size_t start = guide->cntr_start(0);
    for (std::size_t i = 0; i < guide->cntr_size(0); ++i)
        shape->LineTo(modelToLocal(guide->GetPoint(start + i)));
    shape->Close();
    m_info.labelAnchor = shape->GetPoint(shape->point_count() / 2);
    m_info.auxiliaryPreview = shape;
    return true;
}

} // namespace kvon
