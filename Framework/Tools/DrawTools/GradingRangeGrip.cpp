#include "GradingRangeGrip.h"

#include <Framework/Tools/DrawTools/FootprintGripPath.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <cmath>
#include <limits>

namespace kvon {

GradingRangeGrip::GradingRangeGrip(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                                   const std::pair<Vec3d, double>& initial, bool isStart)
    : GradingGripBase(tool, localCS, path, initial, isStart ? 1 : 0)
{
    const auto* footprint = dynamic_cast<const FootprintGripPath*>(path);
    m_minStation = footprint ? footprint->getMinStation() : 0.0;
    m_maxStation = footprint ? footprint->getMaxStation() : std::numeric_limits<double>::max();
}

GradingRangeGrip::~GradingRangeGrip() = default;

void GradingRangeGrip::setMeshProvider(std::shared_ptr<ui::GradingMeshProvider> provider)
{
    m_meshProvider = std::move(provider);
    updateGripShape();
}

bool GradingRangeGrip::OnMouseButtonDown(const MouseEvent& event)
{
    if (IsDone())
        return false;
    return ComponentRangeGripBase::OnMouseButtonDown(event);
}

void GradingRangeGrip::onEditingFinished()
{
    if (!m_stationEdit || !m_stationEdit->isValid())
        return;
    const double station = m_stationEdit->getValue();
    if (std::isfinite(station))
        Q_EMIT stationChanged(station);
}

bool GradingRangeGrip::getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph)
{
    const auto* footprint = dynamic_cast<const FootprintGripPath*>(m_path);
    // Over an intersection or a bridge there is no grading to span.
    if (footprint && footprint->occupiedRanges().contains(location.station))
        return false;
    if (!m_meshProvider)
        return false;
    ui::GeomLocationPnt at;
    at.point = Vec3d(location.x, location.y, location.z);
    at.direction = Vec2d(location.dx, location.dy);
    at.station = location.station;
    Vec3d p1, p2;
    if (!m_meshProvider->getGradingBoundaryPoints(at, p1, p2))
        return false;
    return useBarShape(p1, p2, graph);
}

} // namespace kvon
