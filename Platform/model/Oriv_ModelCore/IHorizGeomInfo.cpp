#include "IHorizGeomInfo.h"

namespace kvon::ModelCore {

IHorizGeomInfo::~IHorizGeomInfo() = default;

std::vector<HorizElement> IHorizGeomInfo::getGeometryElements() const
{
    return {};
}

int IHorizGeomInfo::getControlPointCount() const
{
    return 0;
}

bool IHorizGeomInfo::getControlPoint(int, Vec3d&) const
{
    return false;
}

bool IHorizGeomInfo::getCrossings(std::vector<HorizCrossing>& crossings, int, double) const
{
    crossings.clear();
    return false;
}

} // namespace kvon::ModelCore
