#include "IntersectionWideningGripGizmoBase.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionHighlightGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneInfo.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

namespace kvon {

IntersectionWideningGripGizmoBase::IntersectionWideningGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS,
                                                                     const IntersectionGizmoInfo& info)
    : IntersectionGripGizmoBase(tool, localCS, info)
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    if (!reader || !model->armReader() || !model->geometryQueries())
        return;
    const bool incoming = m_info.isIncoming;
    if (const auto region = reader->region(m_info.regionIndex)) {
        Vec3d corner;
        if (region->pointAtParameter(incoming ? 0.0 : 1.0, corner))
            m_cornerStation = stationOf(corner);
        const auto& transition = region->transition[incoming ? 0 : 1];
        if (transition && transition->point_count() > 0) {
            const std::size_t last = transition->point_count() - 1;
            m_transitionOuterStation = stationOf(transition->GetPoint(incoming ? 0 : last));
            m_transitionInnerStation = stationOf(transition->GetPoint(incoming ? last : 0));
        }
        const auto& widening = region->widening[incoming ? 0 : 1];
        if (widening && widening->point_count() > 0)
            m_wideningInnerStation = stationOf(widening->GetPoint(incoming ? widening->point_count() - 1 : 0));
    }
    const double offset = reader->wideningOffset(m_info.regionIndex, incoming);
    m_labelOffset = m_info.armDirectionFlag ? offset : -offset;
}

IntersectionWideningGripGizmoBase::~IntersectionWideningGripGizmoBase()
{
    ClearPreviewGizmo();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> IntersectionWideningGripGizmoBase::centerline() const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    return queries ? queries->armCenterline(m_info.armFeatureId) : nullptr;
}

bool IntersectionWideningGripGizmoBase::project(const Vec3d& model, double& station) const
{
    const auto line = centerline();
    return line && line->getStationAtPoint(model, station, false);
}

double IntersectionWideningGripGizmoBase::stationOf(const Vec3d& model) const
{
    const auto m = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = m ? m->regionReader() : nullptr;
    Vec3d point = model;
    double station = -1.0;
    if (!reader || !reader->checkPoint(m_info.regionIndex, m_info.isIncoming, point) || !project(point, station))
        return -1.0;
    return station;
}

bool IntersectionWideningGripGizmoBase::beyond(double s, double ref) const
{
    return m_info.armDirectionFlag != m_info.isIncoming ? s > ref : s < ref;
}

bool IntersectionWideningGripGizmoBase::regionVertex(bool transition, bool first, Vec3d& point) const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    const auto region = reader ? reader->region(m_info.regionIndex) : nullptr;
    if (!region)
        return false;
    const auto& line = transition ? region->transition[m_info.isIncoming ? 0 : 1] : region->edge;
    if (!line || line->point_count() == 0)
        return false;
    point = line->GetPoint(first ? 0 : line->point_count() - 1);
    return true;
}

MiniToolBarEdit* IntersectionWideningGripGizmoBase::makeLengthEdit(const QString& name) const
{
    auto* edit = new MiniToolBarEdit(name, UT_Length, true, false);
    edit->setRange(0.0, 10000.0, QCoreApplication::translate("kvon::IntersectionWideningGripGizmoBase",
                                                             "The value is out of bounds"),
                   true, true);
    return edit;
}

bool IntersectionWideningGripGizmoBase::getDbPoint(Vec3d&) const
{
    return false;
}

bool IntersectionWideningGripGizmoBase::setDbPoint(const Vec3d& point)
{
    double s = 0.0;
    if (!project(point, s) || !ValidateStation(s))
        return false;
    const double old = m_info.station;
    m_info.station = s;
    const bool previewed = IntersectionGripGizmoBase::setDbPoint(point);
    if (!previewed)
        m_info.station = old;
    return previewed;
}

bool IntersectionWideningGripGizmoBase::UpdatePreviewParams(ModelCore::IIntersectionModel& model) const
{
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    return manip && ApplyToRegion(m_info.station, manip);
}

void IntersectionWideningGripGizmoBase::UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const
{
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    const auto region = manip ? manip->region(m_info.regionIndex) : nullptr;
    if (region)
        m_info.previewGeometry = region->previewOutline[m_info.isIncoming ? 0 : 1];
}

void IntersectionWideningGripGizmoBase::InitializePreviewGizmo()
{
    IntersectionGripGizmoBase::InitializePreviewGizmo();
    if (!m_highlight)
        m_highlight = std::make_shared<IntersectionHighlightGizmo>(canvas(), localCS());
}

void IntersectionWideningGripGizmoBase::UpdatePreviewGizmo()
{
    IntersectionGripGizmoBase::UpdatePreviewGizmo();
    const std::shared_ptr<GeometryBuffer>& line = previewPolyline();
    if (!m_highlight || !line)
        return;
    // The area the drag widens: the previewed outline, filled.
    if (line->point_count() < 2) {
        m_highlight->Hide();
        return;
    }
    GeometryBuffer area(*line);
    area.SetGeometryType(GeometryBuffer::GT_Polygon);
    area.Close();
    IntersectionZoneInfo::Rgba colour{};
    IntersectionZoneInfo::defaultColorFor(2, colour);
    m_highlight->setGeometry(area, colour);
    m_highlight->Show();
}

void IntersectionWideningGripGizmoBase::ClearPreviewGizmo()
{
    IntersectionGripGizmoBase::ClearPreviewGizmo();
    if (m_highlight)
        m_highlight->Hide();
}

bool IntersectionWideningGripGizmoBase::ValidateStation(double) const
{
    return true;
}

bool IntersectionWideningGripGizmoBase::ApplyToRegion(double, ModelCore::IIntersectionRegionManip*) const
{
    return false;
}

void IntersectionWideningGripGizmoBase::ReportEdit(bool)
{
}

bool IntersectionWideningGripGizmoBase::SubEndFeatureUpdate()
{
    const auto model = intersectionModel();
    if (!model)
        return false;
    const double s = m_info.station;
    const bool stored = IntersectionModelUtil::UpdateRegion(
        *model, m_info.regionIndex, GitMessage(), [this, s](ModelCore::IIntersectionRegionManip* manip) {
            return ValidateStation(s) && ApplyToRegion(s, manip);
        });
    ReportEdit(stored);
    return stored;
}

} // namespace kvon
