#include "RoadData.h"

#include <Oriv_TransportationModel/RoadWidthSolver.h>

namespace kvon {

RoadData::RoadData(ClassFeatureID id, std::shared_ptr<const ModelCore::IRoadModel> road,
                   std::shared_ptr<RoadWidthSolver> widths)
    : m_id(id), m_road(std::move(road)), m_widths(std::move(widths))
{
}

bool RoadData::getRoadWidths(double station, double& left, double& right) const
{
    return m_widths && m_widths->getRoadWidths(station, left, right);
}

} // namespace kvon
