#include "IHorizGeomInfo.h"

namespace kvon::ModelCore {

IHorizGeomInfo::~IHorizGeomInfo() = default;

std::vector<HorizElement> IHorizGeomInfo::getGeometryElements() const
{
    return {};
}

} // namespace kvon::ModelCore
