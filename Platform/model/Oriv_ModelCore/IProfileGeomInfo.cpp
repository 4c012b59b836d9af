#include "IProfileGeomInfo.h"

namespace kvon::ModelCore {

IProfileGeomInfo::~IProfileGeomInfo() = default;

bool IProfileGeomInfo::getPVIProperties(std::vector<VerticalCurveProperties>& all, bool withCurve) const
{
    all.clear();
    const unsigned count = getPVICount();
    all.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        VerticalCurveProperties properties;
        if (!getPVIProperties(static_cast<int>(i), properties, withCurve)) {
            all.clear();
            return false;
        }
        all.push_back(properties);
    }
    return true;
}

std::vector<ProfileElem> IProfileGeomInfo::getTesselatedDesignProfileElements() const
{
    return {};
}

} // namespace kvon::ModelCore
