#include "IntersectionYieldLineGizmo.h"

#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>

#include <cmath>

namespace kvon {

IntersectionYieldLineGizmo::IntersectionYieldLineGizmo(DrawToolBase* tool, const LocalCS* localCS,
                                                       const IntersectionGizmoInfo& info)
    : IntersectionGripGizmoBase(tool, localCS, info)
{
    const auto model = intersectionModel();
    if (ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr) {
        m_info.station = queries->yieldLineStation(m_info.regionIndex, m_info.isIncoming);
        m_lateralOffset = queries->yieldLineLateralOffset(m_info.regionIndex, m_info.isIncoming);
    }
    buildShape();
}

IntersectionYieldLineGizmo::~IntersectionYieldLineGizmo() = default;

std::shared_ptr<const ModelCore::IHorizGeomInfo> IntersectionYieldLineGizmo::centerline() const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    return queries ? queries->armCenterline(m_info.armFeatureId) : nullptr;
}

bool IntersectionYieldLineGizmo::project(const Vec3d& model, double& station) const
{
    const auto line = centerline();
    return line && line->getStationAtPoint(model, station, false);
}

double IntersectionYieldLineGizmo::referenceStation() const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    return queries ? queries->yieldLineReferenceStation(m_info.regionIndex, m_info.isIncoming) : 0.0;
}

bool IntersectionYieldLineGizmo::getDbPoint(Vec3d& point) const
{
    const auto line = centerline();
    ModelCore::HorizLocation location;
    Vec3d on;
    if (!line || !line->getPointAtStation(m_info.station, on) || !line->getGeomDataNearPoint(on, location))
        return false;
    const double tx = location.direction.x, ty = location.direction.y;
    point = Vec3d(on.x, on.y, on.z + 0.5);
    const double o = m_lateralOffset;
    if (o * o > 1e-4)
        point = Vec3d(point.x + o * ty, point.y - o * tx, point.z);
    return true;
}

bool IntersectionYieldLineGizmo::setDbPoint(const Vec3d& point)
{
    double s = 0.0;
    if (!project(point, s))
        return false;
    m_info.station = s;
    return true;
}

bool IntersectionYieldLineGizmo::validateDbPoint(const Vec3d& point) const
{
    double s = 0.0;
    if (!project(point, s))
        return false;
    const double c = referenceStation();
    if (m_info.isIncoming == m_info.armDirectionFlag ? !(s + 1.0 < c) : !(s - 1.0 >= c))
        return false;
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    const double largest = queries ? queries->maxYieldLineOffset(m_info.regionIndex, m_info.isIncoming) : 0.0;
    return std::abs(s - c) <= largest - 0.2;
}

bool IntersectionYieldLineGizmo::SubEndFeatureUpdate()
{
    const auto model = intersectionModel();
    if (!model)
        return false;
    const int region = m_info.regionIndex;
    const bool incoming = m_info.isIncoming;
    const double offset = std::abs(m_info.station - referenceStation());
    const bool stored = IntersectionModelUtil::UpdateRegion(
        *model, region, GitMessage(), [region, incoming, offset](ModelCore::IIntersectionRegionManip* manip) {
            manip->setYieldLineOffset(region, incoming, offset);
            return true;
        });
    ReportGripEdit(L"Pravo.EditIntersection.YieldLine", stored, {{L"Pravo.EditIntersection.NumberValue", offset}});
    return stored;
}

QString IntersectionYieldLineGizmo::GitMessage() const
{
    return QStringLiteral("Edit yield line offset");
}

QString IntersectionYieldLineGizmo::labelTextForHoverOver() const
{
    return tr("Modify yield line position");
}

void IntersectionYieldLineGizmo::yieldLineUpdated()
{
}

} // namespace kvon
