#include "IHorizGeomInfo.h"

namespace kvon::ModelCore {

IHorizGeomInfo::~IHorizGeomInfo() = default;

std::vector<HorizElement> IHorizGeomInfo::getGeometryElements() const
{
    return {};
}

bool IHorizGeomInfo::getCrossings(std::vector<HorizCrossing>& crossings, int, double) const
{
    crossings.clear();
    return false;
}

} // namespace kvon::ModelCore
