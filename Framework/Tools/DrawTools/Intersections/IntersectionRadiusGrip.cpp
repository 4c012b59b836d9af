/*
 * Turns a dragged point or a typed length into the curb return radius of one region. On a drag,
 * setDbPoint stores the point, the preview overrides solve a radius from it on the model they are
 * given and leave the resulting outline and radius in m_info, and setDbPoint then accepts that
 * radius or rolls back. Typing goes through UpdateValues instead. Both paths meet in
 * m_info.radius, which SubEndFeatureUpdate stores through IntersectionModelUtil as one undoable
 * edit.
 */
#include "IntersectionRadiusGrip.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>

#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

namespace kvon {

IntersectionRadiusGrip::IntersectionRadiusGrip(EditTool* tool, const LocalCS* localCS,
                                               const IntersectionGizmoInfo& info)
    : IntersectionGripGizmoBase(tool, localCS, info)
{
    InitInfo();
    buildShape();
}

IntersectionRadiusGrip::~IntersectionRadiusGrip() = default;

// m_hasArc stays false when the radius, its limit, the model or the region's arc is missing. The
// three point methods then return false, so the grip has no position and cannot be dragged.
void IntersectionRadiusGrip::InitInfo()
{
    m_hasArc = false;
    if (m_info.radius <= 0.0 || m_info.maxRadius <= 0.0)
        return;
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    const auto region = reader ? reader->region(m_info.regionIndex) : nullptr;
    if (!region || !region->hasRadius)
        return;
    m_arcPoint = region->arcPoint;
    m_arcCenter = region->arcCenter;
    m_dragPoint = m_arcPoint;
    m_hasArc = true;
}

bool IntersectionRadiusGrip::getDbPoint(Vec3d& point) const
{
    if (!m_hasArc)
        return false;
    point = m_dragPoint;
    return true;
}

bool IntersectionRadiusGrip::validateDbPoint(const Vec3d&) const
{
    return m_hasArc;
}

bool IntersectionRadiusGrip::setDbPoint(const Vec3d& point)
{
    if (!m_hasArc)
        return false;
    // The drag point must change before the base call, because UpdatePreviewParams solves the
    // radius from m_dragPoint.
    const Vec3d old = m_dragPoint;
    m_dragPoint = point;
    const bool previewed = IntersectionGripGizmoBase::setDbPoint(point);
    const double v = m_info.previewValue;
    // The squared difference ignores moves of up to 0.01: from a radius of 10, a preview of 10.005
    // gives 0.000025 and is refused, while 10.02 gives 0.0004 and is taken.
    if (previewed && (v - m_info.radius) * (v - m_info.radius) > 1e-4 && v > 0.0 && v <= m_info.maxRadius) {
        m_info.radius = v;
        return true;
    }
    // A refused drag drops its outline and puts the grip back at the last accepted point;
    // m_info.radius was not touched.
    m_info.previewGeometry.reset();
    if (previewed)
        m_info.previewValue = -1.0;
    m_dragPoint = old;
    return false;
}

bool IntersectionRadiusGrip::UpdatePreviewParams(ModelCore::IIntersectionModel& model) const
{
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    double r = -1.0;
    return manip && manip->radiusThroughPoint(m_info.regionIndex, m_dragPoint, r)
           && manip->setRadius(m_info.regionIndex, r);
}

void IntersectionRadiusGrip::UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const
{
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    const auto region = manip ? manip->region(m_info.regionIndex) : nullptr;
    if (!region)
        return;
    // Reads the radius back from the region, so setDbPoint judges what the model holds after the
    // change and not the value solved from the drag point.
    m_info.previewGeometry = region->outline;
    m_info.previewValue = region->radius;
}

bool IntersectionRadiusGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(tr("Radius:"));
    m_valueEdit = NewDisplayLengthEdit(QStringLiteral("Value"), UT_Length, true);
    m_valueEdit->setRangeInMetres(0.0, m_info.maxRadius, tr("This value is out of bounds of the design vehicle."));
    bar->addEdit(m_valueEdit);
    return true;
}

void IntersectionRadiusGrip::UpdateToolBarImpl()
{
    if (m_valueEdit)
        m_valueEdit->setMetres(m_info.radius);
}

bool IntersectionRadiusGrip::UpdateValues()
{
    if (!m_valueEdit)
        return false;
    // Typed values use a finer threshold than drags: a change of 0.0001 m or less counts as no
    // edit.
    const double v = m_valueEdit->metres();
    if (v <= 0.01 || v > m_info.maxRadius || (v - m_info.radius) * (v - m_info.radius) <= 1e-8)
        return false;
    m_info.radius = v;
    return true;
}

bool IntersectionRadiusGrip::SubEndFeatureUpdate()
{
    const auto model = intersectionModel();
    if (m_info.radius <= 0.01 || m_info.radius > m_info.maxRadius || !model)
        return false;
    const int region = m_info.regionIndex;
    const double radius = m_info.radius;
    const bool stored = IntersectionModelUtil::UpdateRegion(
        *model, region, GitMessage(),
        [region, radius](ModelCore::IIntersectionRegionManip* manip) { return manip->setRadius(region, radius); });
    ReportGripEdit(L"Pravo.EditIntersection.Radius", stored, {{L"Pravo.EditIntersection.NumberValue", radius}});
    return stored;
}

QString IntersectionRadiusGrip::GitMessage() const
{
    return QStringLiteral("Edit intersection curb return radius");
}

} // namespace kvon
