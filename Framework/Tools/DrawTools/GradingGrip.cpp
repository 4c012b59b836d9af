#include "GradingGrip.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ItemData.h>
#include <Framework/Tools/DrawTools/GripMovePath.h>
#include <Framework/Tools/DrawTools/IGradingBoundaryProvider.h>

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <cmath>
#include <limits>

namespace kvon {

GradingGrip::GradingGrip(NavToolBase* tool, const LocalCS* localCS, std::shared_ptr<IGradingBoundaryProvider> boundary,
                         const std::pair<Vec3d, double>& initial, int itemId)
    : GradingGripBase(tool, localCS, boundary ? boundary->getMovePath() : nullptr, initial, itemId)
    , m_boundary(std::move(boundary))
{
    const auto* path = m_boundary ? dynamic_cast<const GripMovePath*>(m_boundary->getMovePath()) : nullptr;
    m_minStation = path ? path->getMinStation() : 0.0;
    m_maxStation = path ? path->getMaxStation() : std::numeric_limits<double>::max();
}

GradingGrip::~GradingGrip() = default;

void GradingGrip::onEditingFinished()
{
    if (!m_stationEdit || !m_stationEdit->isValid() || !m_boundary || !m_boundary->getMovePath())
        return;
    const double station = m_stationEdit->getValue();
    if (!std::isfinite(station))
        return;
    PathLocationData located;
    ItemData item;
    item.name = L"Grading";
    if (m_boundary->getMovePath()->locateStation(&item, station, 0.0, located))
        Q_EMIT positionChanged(Vec3d(located.x, located.y, located.z));
    Q_EMIT stationChanged(station);
}

bool GradingGrip::getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph)
{
    Vec3d p1, p2;
    if (!m_boundary || !m_boundary->getBoundaryPoints(location, p1, p2))
        return false;
    return useBarShape(p1, p2, graph);
}

} // namespace kvon
